object F_TextEditor: TF_TextEditor
  Left = 250
  Top = 150
  BorderIcons = [biSystemMenu]
  Caption = 'Tekst'
  ClientHeight = 300
  ClientWidth = 560
  Color = clBtnFace
  Constraints.MinHeight = 200
  Constraints.MinWidth = 400
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object M_Text: TMemo
    Left = 4
    Top = 30
    Width = 552
    Height = 228
    Anchors = [akLeft, akTop, akRight, akBottom]
    ScrollBars = ssBoth
    TabOrder = 0
  end
  object Btn_Ok: TButton
    Left = 312
    Top = 266
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object Btn_Close: TButton
    Left = 312
    Top = 266
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    Caption = '&Zamknij'
    ModalResult = 2
    TabOrder = 2
    Visible = False
  end
  object Btn_Cancel: TButton
    Left = 394
    Top = 266
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 3
  end
  object Btn_Help: TButton
    Left = 476
    Top = 266
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'Pomo&c'
    TabOrder = 4
  end
  object OpenDialog: TOpenDialog
    DefaultExt = 'txt'
    Filter = 'Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*'
    Title = 'Otwórz'
  end
  object SaveDialog: TSaveDialog
    DefaultExt = 'txt'
    Filter = 'Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*'
    Title = 'Zachowaj jako'
  end
  object BarManager1: TBarManager
    Font.Charset = EASTEUROPE_CHARSET
    Font.Height = -11
    Font.Name = 'Tahoma'
    Bars = <
      item
        AllowClose = False
        BorderStyle = bbsNone
        Caption = 'Tekst'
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
            Item = M_FileOpen
            Visible = True
          end
          item
            Item = M_FileSaveAs
            Visible = True
          end
          item
            BeginGroup = True
            Item = M_EditUndo
            Visible = True
          end
          item
            Item = M_EditCut
            Visible = True
          end
          item
            Item = M_EditCopy
            Visible = True
          end
          item
            Item = M_EditPaste
            Visible = True
          end
          item
            Item = M_EditDelete
            Visible = True
          end
          item
            BeginGroup = True
            Item = M_S2
            Visible = True
          end
          item
            Item = M_S3
            Visible = True
          end
          item
            Item = M_S4
            Visible = True
          end
          item
            Item = M_S5
            Visible = True
          end
          item
            Item = M_S6
            Visible = True
          end
          item
            Item = M_S7
            Visible = True
          end
          item
            Item = M_S8
            Visible = True
          end
          item
            Item = M_S9
            Visible = True
          end
          item
            Item = M_S10
            Visible = True
          end
          item
            Item = M_S11
            Visible = True
          end
          item
            Item = M_S12
            Visible = True
          end
          item
            Item = M_S13
            Visible = True
          end
          item
            Item = M_S14
            Visible = True
          end
          item
            Item = M_S15
            Visible = True
          end
          item
            Item = M_S16
            Visible = True
          end
          item
            Item = M_S17
            Visible = True
          end
          item
            Item = M_S18
            Visible = True
          end
          item
            Item = M_S19
            Visible = True
          end
          item
            Item = M_S20
            Visible = True
          end>
        Name = 'Tekst'
        OneOnRow = True
        Row = 0
        UseOwnFont = False
        Visible = True
        WholeRow = True
      end>
    Categories.Strings = (
      'Tekst')
    Categories.ItemsVisibles = (
      2)
    Categories.Visibles = (
      True)
    StretchGlyphs = False
    UseSystemFont = False
    DockControlHeights = (
      0
      0
      24
      0)
    object G_NotReadOnly: TBarGroup
      Enabled = True
      Visible = ivAlways
      Items = (
        'M_FileOpen'
        'M_FileSaveAs'
        'M_EditUndo'
        'M_EditCut'
        'M_EditCopy'
        'M_EditPaste'
        'M_EditDelete')
    end
    object M_FileOpen: TBarButton
      Caption = 'Otwórz'
      Category = 0
      Hint = 'Otwórz|Wczytuje tekst z pliku.'
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_FileOpenClick
    end
    object M_FileSaveAs: TBarButton
      Caption = 'Zachowaj jako'
      Category = 0
      Hint = 'Zachowaj jako|Zapisuje tekst do pliku.'
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_FileSaveAsClick
    end
    object M_EditUndo: TBarButton
      Caption = 'Cofnij'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
    end
    object M_EditCut: TBarButton
      Caption = 'Wytnij'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
    end
    object M_EditCopy: TBarButton
      Caption = 'Kopiuj'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
    end
    object M_EditPaste: TBarButton
      Caption = 'Wklej'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
    end
    object M_EditDelete: TBarButton
      Caption = 'Usuń'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
    end
    object M_S2: TBarButton
      Caption = '€'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S3: TBarButton
      Caption = '§'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S4: TBarButton
      Caption = '°'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S5: TBarButton
      Caption = '±'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S6: TBarButton
      Caption = '÷'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S7: TBarButton
      Caption = 'o'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S8: TBarButton
      Caption = '×'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S9: TBarButton
      Caption = '-'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S10: TBarButton
      Caption = '‹'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S11: TBarButton
      Caption = '›'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S12: TBarButton
      Caption = '"'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S13: TBarButton
      Caption = '"'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S14: TBarButton
      Caption = '…'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S15: TBarButton
      Caption = '‰'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S16: TBarButton
      Caption = '©'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S17: TBarButton
      Caption = '®'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S18: TBarButton
      Caption = '¤'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S19: TBarButton
      Caption = ''
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
    object M_S20: TBarButton
      Caption = '†'
      Category = 0
      Visible = ivAlways
      PaintStyle = psCaption
      OnClick = M_SClick
    end
  end
end
