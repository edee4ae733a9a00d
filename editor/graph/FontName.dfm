object F_SelectFontName: TF_SelectFontName
  Left = 300
  Top = 160
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Wybór nazwy czcionki'
  ClientHeight = 300
  ClientWidth = 420
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object LB_FontNames: TLookUpListBox
    Left = 4
    Top = 4
    Width = 200
    Height = 292
    Hint = '|Lista dostępnych czcionek.'
    LookUp = FontLookUp
    ShowHint = True
    TabOrder = 0
    OnClick = LB_FontNamesClick
    OnDblClick = LB_FontNamesDblClick
  end
  object Mem_FontPreview: TMemo
    Left = 212
    Top = 4
    Width = 204
    Height = 120
    Font.Height = -19
    Lines.Strings = (
      'AaBbCcDdEeFfGgHhIiJjKk'
      'LlMmNnOoPpQqRr')
    ParentFont = False
    TabOrder = 1
    TabStop = False
  end
  object Btn_Ok: TButton
    Left = 260
    Top = 268
    Width = 75
    Height = 25
    Caption = 'Wybierz'
    Default = True
    ModalResult = 1
    TabOrder = 2
  end
  object Btn_Cancel: TButton
    Left = 341
    Top = 268
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 3
  end
  object FontLookUp: TFontLookUp
  end
end
