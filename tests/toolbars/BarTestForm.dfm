object F_BarTest: TF_BarTest
  Left = 100
  Top = 80
  Width = 508
  Height = 327
  Caption = 'Pasek'
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  ParentFont = False
  PixelsPerInch = 96
  object BarDockControl1: TBarDockControl
    Left = 0
    Top = 0
    Width = 500
    Height = 22
    Align = dalTop
    TabOrder = 0
    BarManager = BarManager1
  end
  object ActionList1: TActionList
    object A_Copy: TAction
      OnExecute = CopyExecute
      Caption = 'Kopiuj'
      ImageIndex = 4
      ShortCut = 16451
    end
  end
  object BarManager1: TBarManager
    Font.Charset = EASTEUROPE_CHARSET
    Font.Height = -11
    Font.Name = 'Tahoma'
    Bars = <
      item
        Caption = 'Menu'
        DockControl = BarDockControl1
        DockedDockControl = BarDockControl1
        DockedLeft = 0
        DockedTop = 0
        FloatLeft = 0
        FloatTop = 0
        FloatClientWidth = 0
        FloatClientHeight = 0
        IsMainMenu = True
        ItemLinks = <
          item
            Item = S_File
            Visible = True
          end
          item
            Item = B_Tools
            Visible = True
          end>
        MultiLine = True
        Name = 'Menu'
        OneOnRow = True
        Row = 0
        UseOwnFont = False
        Visible = True
        WholeRow = True
      end
      item
        AllowClose = False
        BorderStyle = bbsNone
        Caption = 'Standard'
        DockedDockingStyle = dsTop
        DockedLeft = 0
        DockedTop = 0
        DockingStyle = dsTop
        FloatLeft = 0
        FloatTop = 0
        FloatClientWidth = 0
        FloatClientHeight = 0
        ItemLinks = <
          item
            Item = B_Open
            Visible = True
          end
          item
            Item = B_Save
            Visible = True
          end
          item
            BeginGroup = True
            Item = B_Left
            Visible = True
          end
          item
            Item = B_Right
            Visible = True
          end
          item
            Item = B_Copy
            Visible = False
          end
          item
            Item = C_Layer
            UserDefine = [udWidth]
            UserWidth = 121
            Visible = True
          end>
        Name = 'Standard'
        NotDocking = [dsNone, dsLeft, dsTop, dsRight, dsBottom]
        OneOnRow = True
        Row = 0
        UseOwnFont = False
        Visible = True
        WholeRow = True
      end
      item
        Caption = 'Narzędzia'
        DockedDockingStyle = dsTop
        DockedLeft = 0
        DockedTop = 0
        DockingStyle = dsNone
        FloatLeft = 200
        FloatTop = 150
        FloatClientWidth = 120
        FloatClientHeight = 26
        ItemLinks = <
          item
            Item = B_Bold
            UserDefine = [udPaintStyle]
            UserPaintStyle = psCaptionGlyph
            Visible = True
          end
          item
            Item = E_Find
            Visible = True
          end
          item
            Item = C_Plain
            Visible = True
          end>
        Name = 'Narzedzia'
        OneOnRow = False
        Row = 0
        UseOwnFont = False
        Visible = True
        WholeRow = False
      end>
    Categories.Strings = (
      'Plik'
      'Edycja')
    Categories.ItemsVisibles = (
      2
      2)
    Categories.Visibles = (
      True
      False)
    StretchGlyphs = False
    UseSystemFont = False
    OnClickItem = ManagerClickItem
    DockControlHeights = (
      0
      0
      24
      0)
    object G_Edit: TBarGroup
      Enabled = True
      Visible = ivAlways
      Items = (
        'B_Left'
        'B_Right'
        'B_Copy')
    end
    object B_Open: TBarButton
      Caption = '&Otwórz...'
      Category = 0
      Hint = 'Otwórz|Otwiera plik'
      Visible = ivAlways
      ImageIndex = 0
      ShortCut = 16463
      OnClick = OpenClick
    end
    object B_Save: TBarButton
      Caption = '&Zapisz'
      Category = 0
      Hint = 'Zapisz'
      Visible = ivInCustomizing
      ShortCut = 16467
      OnClick = SaveClick
    end
    object B_Left: TBarButton
      Caption = 'Do lewej'
      Category = 1
      Hint = 'Do lewej'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
      Down = True
    end
    object B_Right: TBarButton
      Caption = 'Do prawej'
      Category = 1
      Hint = 'Do prawej'
      Visible = ivAlways
      ButtonStyle = bsChecked
      GroupIndex = 1
    end
    object B_Bold: TBarButton
      Caption = 'Pogrubienie'
      Category = 1
      Enabled = False
      Hint = 'Pogrubienie'
      Visible = ivAlways
      ButtonStyle = bsChecked
    end
    object B_Copy: TBarButton
      Action = A_Copy
      Category = 1
    end
    object B_Tools: TBarButton
      Caption = 'Narzędzia'
      Category = 0
      Hint = 'Narzędzia'
      Visible = ivAlways
      ButtonStyle = bsDropDown
      DropDownMenu = PM_Tools
    end
    object E_Find: TBarEdit
      Caption = 'Szukaj'
      Category = 1
      Hint = 'Szukaj'
      Visible = ivAlways
      Text = 'grzejnik'
      Width = 80
    end
    object C_Plain: TCustomBarCombo
      Caption = 'Kolor'
      Category = 1
      Hint = 'Kolor'
      Visible = ivAlways
      Width = 100
    end
    object C_Layer: TBarCombo
      Caption = 'Warstwa'
      Category = 1
      Hint = 'Warstwa'
      Visible = ivAlways
      Text = 'Rury'
      Width = 100
      Items.Strings = (
        'Grzejniki'
        'Rury'
        'Opisy')
      ItemIndex = 1
    end
    object S_File: TBarSubItem
      Caption = '&Plik'
      Category = 0
      Visible = ivAlways
      ItemLinks = <
        item
          Item = B_Open
          Visible = True
        end
        item
          Item = B_Save
          Visible = True
        end
        item
          BeginGroup = True
          Item = S_Recent
          Visible = True
        end
        item
          Item = L_Windows
          Visible = True
        end>
    end
    object S_Recent: TBarSubItem
      Caption = 'Ostatnie'
      Category = 0
      Visible = ivAlways
    end
    object L_Windows: TBarListItem
      Caption = 'Okna'
      Category = 0
      Visible = ivAlways
      Items.Strings = (
        'a'
        '-'
        'b'
        'c')
    end
    object K_Edit: TBarContainerItem
      Caption = 'Edycja'
      Category = 1
      Visible = ivAlways
      ItemLinks = <
        item
          Item = B_Left
          Visible = True
        end
        item
          Item = B_Right
          Visible = True
        end>
    end
  end
  object PM_Main: TBarPopupMenu
    BarManager = BarManager1
    ItemLinks = <
      item
        Item = B_Open
        Visible = True
      end
      item
        Item = S_File
        Visible = True
      end
      item
        Item = K_Edit
        Visible = True
      end>
    UseOwnFont = False
  end
  object PM_Tools: TBarPopupMenu
    BarManager = BarManager1
    ItemLinks = <
      item
        Item = B_Bold
        Visible = True
      end
      item
        Item = B_Tools
        Visible = True
      end>
    UseOwnFont = False
  end
end
