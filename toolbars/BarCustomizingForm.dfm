object BarCustomizingForm: TBarCustomizingForm
  Left = 300
  Top = 200
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Customize'
  ClientHeight = 310
  ClientWidth = 366
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  KeyPreview = True
  Position = poScreenCenter
  OnClose = FormClose
  object Panel1: TPanel
    Left = 0
    Top = 274
    Width = 366
    Height = 36
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 1
    object BClose: TButton
      Left = 285
      Top = 8
      Width = 75
      Height = 23
      Cancel = True
      Caption = 'Close'
      Default = True
      TabOrder = 0
      OnClick = BCloseClick
    end
    object BHelp: TSpeedButton
      Left = 6
      Top = 8
      Width = 24
      Height = 23
      Flat = True
      OnClick = BHelpClick
    end
  end
  object Panel2: TPanel
    Left = 0
    Top = 8
    Width = 6
    Height = 266
    Align = alLeft
    BevelOuter = bvNone
    TabOrder = 2
  end
  object Panel3: TPanel
    Left = 360
    Top = 8
    Width = 6
    Height = 266
    Align = alRight
    BevelOuter = bvNone
    TabOrder = 3
  end
  object Panel4: TPanel
    Left = 0
    Top = 0
    Width = 366
    Height = 8
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 4
  end
  object PageControl: TPageControl
    Left = 6
    Top = 8
    Width = 354
    Height = 266
    Align = alClient
    TabOrder = 0
    OnChange = PageControlChange
    object TabSheet1: TTabSheet
      Caption = ' Toolbars '
      object LabelToobars: TLabel
        Left = 4
        Top = 4
        Width = 45
        Height = 13
        Caption = 'Toolb&ars:'
      end
      object BarsListBoxPlace: TListBox
        Left = 4
        Top = 20
        Width = 227
        Height = 213
        TabOrder = 0
      end
      object BBarNew: TButton
        Left = 239
        Top = 21
        Width = 104
        Height = 22
        Caption = '&New...'
        TabOrder = 1
        OnClick = BBarNewClick
      end
      object BBarRename: TButton
        Left = 239
        Top = 50
        Width = 104
        Height = 22
        Caption = 'R&ename...'
        TabOrder = 2
        OnClick = BBarRenameClick
      end
      object BBarDelete: TButton
        Left = 239
        Top = 79
        Width = 104
        Height = 22
        Caption = '&Delete'
        TabOrder = 3
        OnClick = BBarDeleteClick
      end
      object BBarReset: TButton
        Left = 239
        Top = 108
        Width = 104
        Height = 22
        Caption = '&Reset...'
        TabOrder = 4
        OnClick = BBarResetClick
      end
    end
    object TabSheet2: TTabSheet
      Caption = ' Commands '
      object Panel5: TPanel
        Left = 0
        Top = 0
        Width = 346
        Height = 25
        Align = alTop
        BevelOuter = bvNone
        TabOrder = 0
        object LabelCategories: TLabel
          Left = 6
          Top = 8
          Width = 53
          Height = 13
          Caption = 'Cate&gories:'
        end
        object LabelCommands: TLabel
          Left = 148
          Top = 8
          Width = 55
          Height = 13
          Caption = 'Comman&ds:'
        end
        object CategoriesPopupButtonPlace: TPanel
          Left = 65
          Top = 6
          Width = 75
          Height = 17
          BevelOuter = bvNone
          TabOrder = 0
        end
        object CommandsPopupButtonPlace: TPanel
          Left = 207
          Top = 6
          Width = 134
          Height = 17
          BevelOuter = bvNone
          TabOrder = 1
        end
      end
      object Panel6: TPanel
        Left = 0
        Top = 172
        Width = 346
        Height = 66
        Align = alBottom
        BevelOuter = bvNone
        TabOrder = 3
        object LabelDescription: TLabel
          Left = 0
          Top = 4
          Width = 62
          Height = 13
          Caption = 'Description  '
        end
        object Bevel1: TBevel
          Left = 0
          Top = 10
          Width = 346
          Height = 2
          Shape = bsTopLine
        end
        object DescriptionLabel: TLabel
          Left = 0
          Top = 20
          Width = 335
          Height = 40
          AutoSize = False
          WordWrap = True
        end
      end
      object LCategories: TListBox
        Left = 0
        Top = 25
        Width = 135
        Height = 147
        Align = alLeft
        ItemHeight = 13
        TabOrder = 1
        OnClick = LCategoriesClick
        OnDragOver = LCategoriesDragOver
        OnEndDrag = LCategoriesEndDrag
        OnKeyDown = LCategoriesKeyDown
        OnMouseDown = LCategoriesMouseDown
      end
      object LCommandsPlace: TListBox
        Left = 152
        Top = 25
        Width = 194
        Height = 147
        Align = alRight
        Color = clBtnFace
        TabOrder = 2
      end
    end
    object TabSheet3: TTabSheet
      Caption = ' Options '
      object StandardOptionsPanel: TPanel
        Left = 0
        Top = 0
        Width = 346
        Height = 238
        Align = alClient
        BevelOuter = bvNone
        TabOrder = 0
        object LabelMenuAnimations: TLabel
          Left = 24
          Top = 152
          Width = 86
          Height = 13
          Caption = '&Menu animations:'
          FocusControl = ComboBoxMenuAnimations
        end
        object CBLargeIcons: TCheckBox
          Left = 24
          Top = 38
          Width = 280
          Height = 17
          Caption = '&Large icons'
          TabOrder = 0
          OnClick = CBLargeIconsClick
        end
        object CBHint1: TCheckBox
          Left = 24
          Top = 63
          Width = 280
          Height = 17
          Caption = 'Show Tool&Tips on toolbars'
          TabOrder = 1
          OnClick = CBHint1Click
        end
        object CBHint2: TCheckBox
          Left = 24
          Top = 85
          Width = 280
          Height = 17
          Caption = 'Show s&hortcut keys in ToolTips'
          TabOrder = 2
          OnClick = CBHint2Click
        end
        object ComboBoxMenuAnimations: TComboBox
          Left = 134
          Top = 148
          Width = 93
          Height = 21
          Style = csDropDownList
          TabOrder = 3
          OnClick = ComboBoxMenuAnimationsClick
        end
      end
      object EnhancedOptionsPanel: TPanel
        Left = 0
        Top = 0
        Width = 346
        Height = 238
        Align = alClient
        BevelOuter = bvNone
        TabOrder = 1
        object Label3: TLabel
          Left = 12
          Top = 12
          Width = 160
          Height = 13
          Caption = 'Personalized Menus and Toolbars  '
        end
        object Bevel2: TBevel
          Left = 12
          Top = 18
          Width = 322
          Height = 2
          Shape = bsTopLine
        end
        object Label2: TLabel
          Left = 12
          Top = 116
          Width = 32
          Height = 13
          Caption = 'Other  '
        end
        object Bevel3: TBevel
          Left = 12
          Top = 122
          Width = 322
          Height = 2
          Shape = bsTopLine
        end
        object Label1: TLabel
          Left = 20
          Top = 200
          Width = 86
          Height = 13
          Caption = '&Menu animations:'
          FocusControl = ComboBoxMenuAnimationsEx
        end
        object CBMenusShowRecentItemsFirst: TCheckBox
          Left = 20
          Top = 32
          Width = 300
          Height = 17
          Caption = 'Me&nus show recently used commands first'
          TabOrder = 0
          OnClick = CBMenusShowRecentItemsFirstClick
        end
        object CBShowFullMenusAfterDelay: TCheckBox
          Left = 36
          Top = 52
          Width = 284
          Height = 17
          Caption = 'Show f&ull menus after a short delay'
          TabOrder = 1
          OnClick = CBShowFullMenusAfterDelayClick
        end
        object BResetUsageData: TButton
          Left = 20
          Top = 76
          Width = 119
          Height = 22
          Caption = '&Reset my usage data'
          TabOrder = 2
          OnClick = BResetUsageDataClick
        end
        object CBLargeIconsEx: TCheckBox
          Left = 20
          Top = 132
          Width = 300
          Height = 17
          Caption = '&Large icons'
          TabOrder = 3
          OnClick = CBLargeIconsClick
        end
        object CBHint1Ex: TCheckBox
          Left = 20
          Top = 152
          Width = 300
          Height = 17
          Caption = 'Show Tool&Tips on toolbars'
          TabOrder = 4
          OnClick = CBHint1ExClick
        end
        object CBHint2Ex: TCheckBox
          Left = 36
          Top = 172
          Width = 284
          Height = 17
          Caption = 'Show s&hortcut keys in ToolTips'
          TabOrder = 5
          OnClick = CBHint2Click
        end
        object ComboBoxMenuAnimationsEx: TComboBox
          Left = 132
          Top = 196
          Width = 93
          Height = 21
          Style = csDropDownList
          TabOrder = 6
          OnClick = ComboBoxMenuAnimationsClick
        end
      end
    end
    object TabSheet4: TTabSheet
      Caption = ' All commands '
      object LAllCommands: TListBox
        Left = 6
        Top = 8
        Width = 333
        Height = 200
        Style = lbOwnerDrawFixed
        ItemHeight = 16
        TabOrder = 0
        OnClick = LAllCommandsClick
        OnDrawItem = LAllCommandsDrawItem
      end
      object CBShowCommandsWithShortCut: TCheckBox
        Left = 6
        Top = 214
        Width = 333
        Height = 17
        Caption = 'Show commands that may have a shortcut'
        Checked = True
        TabOrder = 1
        OnClick = CBShowCommandsWithShortCutClick
      end
    end
    object TabSheet5: TTabSheet
      Caption = 'Groups'
      object GroupBox1: TGroupBox
        Left = 4
        Top = 2
        Width = 137
        Height = 232
        Caption = ' Groups '
        TabOrder = 0
        object lbGroups: TListBox
          Left = 6
          Top = 16
          Width = 125
          Height = 177
          Style = lbOwnerDrawVariable
          TabOrder = 0
          OnClick = lbGroupsClick
          OnDrawItem = lbGroupsDrawItem
          OnEnter = lbGroupsEnter
          OnKeyDown = lbGroupsKeyDown
          OnMeasureItem = lbGroupsMeasureItem
        end
        object btnGroupAdd: TButton
          Left = 6
          Top = 200
          Width = 60
          Height = 23
          Caption = 'Add'
          TabOrder = 1
          OnClick = btnGroupAddClick
        end
        object btnGroupDelete: TButton
          Left = 71
          Top = 200
          Width = 60
          Height = 23
          Caption = 'Delete'
          TabOrder = 2
          OnClick = btnGroupDeleteClick
        end
      end
      object btnMoveUp: TSpeedButton
        Left = 147
        Top = 80
        Width = 29
        Height = 25
        OnClick = btnMoveUpClick
      end
      object btnMoveDown: TSpeedButton
        Left = 147
        Top = 110
        Width = 29
        Height = 25
        OnClick = btnMoveDownClick
      end
      object GroupBox2: TGroupBox
        Left = 182
        Top = 2
        Width = 158
        Height = 232
        Caption = ' Items '
        TabOrder = 1
        object lbGroupItems: TListBox
          Left = 6
          Top = 16
          Width = 146
          Height = 177
          MultiSelect = True
          Style = lbOwnerDrawVariable
          TabOrder = 0
          OnClick = lbGroupItemsClick
          OnDrawItem = lbGroupItemsDrawItem
          OnEnter = lbGroupItemsEnter
          OnKeyDown = lbGroupItemsKeyDown
          OnMeasureItem = lbGroupsMeasureItem
        end
        object btnGroupItemAdd: TButton
          Left = 6
          Top = 200
          Width = 70
          Height = 23
          Caption = '&Add...'
          TabOrder = 1
          OnClick = btnGroupItemAddClick
        end
        object btnGroupItemDelete: TButton
          Left = 82
          Top = 200
          Width = 70
          Height = 23
          Caption = 'Delete'
          TabOrder = 2
          OnClick = btnGroupItemDeleteClick
        end
      end
    end
  end
  object BarManager1: TBarManager
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Categories.Strings = (
      'Categories'
      'Commands')
    Categories.ItemsVisibles = (
      2
      2)
    Categories.Visibles = (
      True
      True)
    object CategoriesAdd: TBarButton
      Caption = 'Add...'
      Category = 0
      Visible = ivAlways
      OnClick = CategoriesAddClick
    end
    object CategoriesInsert: TBarButton
      Caption = 'Insert...'
      Category = 0
      Visible = ivAlways
      ShortCut = 45
      OnClick = CategoriesInsertClick
    end
    object CategoriesRename: TBarButton
      Caption = 'Rename...'
      Category = 0
      Visible = ivAlways
      OnClick = CategoriesRenameClick
    end
    object CategoriesVisible: TBarButton
      Caption = 'Visible'
      Category = 0
      Visible = ivAlways
      ButtonStyle = bsChecked
      OnClick = CategoriesVisibleClick
    end
    object CategoriesItemsVisible: TBarCombo
      Caption = 'Items Visible:'
      Category = 0
      Visible = ivAlways
      ShowEditor = False
      Width = 100
      Items.Strings = (
        'Never'
        'InCustomizing'
        'Always')
      ItemIndex = -1
      OnChange = CategoriesItemsVisibleChange
    end
    object CategoriesDelete: TBarButton
      Caption = 'Delete'
      Category = 0
      Visible = ivAlways
      ShortCut = 46
      OnClick = CategoriesDeleteClick
    end
    object CommandsAdd: TBarButton
      Caption = 'Add...'
      Category = 1
      Visible = ivAlways
      ShortCut = 45
      OnClick = CommandsAddClick
    end
    object CommandsDelete: TBarButton
      Caption = 'Delete'
      Category = 1
      Visible = ivAlways
      ShortCut = 46
      OnClick = CommandsDeleteClick
    end
    object CommandsClear: TBarButton
      Caption = 'Clear'
      Category = 1
      Visible = ivAlways
      OnClick = CommandsClearClick
    end
    object CommandsMoveUp: TBarButton
      Caption = 'Move Up'
      Category = 1
      Visible = ivAlways
      ShortCut = 16422
      OnClick = CommandsMoveUpClick
    end
    object CommandsMoveDown: TBarButton
      Caption = 'Move Down'
      Category = 1
      Visible = ivAlways
      ShortCut = 16424
      OnClick = CommandsMoveDownClick
    end
    object CommandsSubMenuEditor: TBarButton
      Caption = 'SubMenu Editor...'
      Category = 1
      Visible = ivAlways
      OnClick = CommandsSubMenuEditorClick
    end
  end
  object CategoriesPopupMenu: TBarPopupMenu
    BarManager = BarManager1
    ItemLinks = <
      item
        Item = CategoriesAdd
        Visible = True
      end
      item
        Item = CategoriesInsert
        Visible = True
      end
      item
        Item = CategoriesRename
        Visible = True
      end
      item
        BeginGroup = True
        Item = CategoriesVisible
        Visible = True
      end
      item
        Item = CategoriesItemsVisible
        Visible = True
      end
      item
        BeginGroup = True
        Item = CategoriesDelete
        Visible = True
      end>
    UseOwnFont = False
    OnPopup = CategoriesPopupMenuPopup
  end
  object CommandsPopupMenu: TBarPopupMenu
    BarManager = BarManager1
    ItemLinks = <
      item
        Item = CommandsAdd
        Visible = True
      end
      item
        Item = CommandsDelete
        Visible = True
      end
      item
        Item = CommandsClear
        Visible = True
      end
      item
        BeginGroup = True
        Item = CommandsMoveUp
        Visible = True
      end
      item
        Item = CommandsMoveDown
        Visible = True
      end
      item
        BeginGroup = True
        Item = CommandsSubMenuEditor
        Visible = True
      end>
    UseOwnFont = False
    OnPopup = CommandsPopupMenuPopup
  end
end
