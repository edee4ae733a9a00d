object F_NewRadCatItem: TF_NewRadCatItem
  Left = 400
  Top = 300
  ActiveControl = LB_Kinds
  BorderStyle = bsDialog
  Caption = 'Nowy grzejnik'
  ClientHeight = 120
  ClientWidth = 260
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object LB_Kinds: TListBox
    Left = 8
    Top = 8
    Width = 160
    Height = 104
    ItemHeight = 13
    Items.Strings = (
    'Grzejnik'
    'Typoszereg grzejników')
    TabOrder = 0
    OnDblClick = LB_KindsDblClick
  end
  object Btn_Ok: TButton
    Left = 178
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object Btn_Cancel: TButton
    Left = 178
    Top = 40
    Width = 75
    Height = 25
    Caption = 'Anuluj'
    Cancel = True
    ModalResult = 2
    TabOrder = 2
  end
end
