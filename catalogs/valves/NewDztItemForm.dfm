object F_NewDztCatItem: TF_NewDztCatItem
  Left = 400
  Top = 300
  ActiveControl = LB_Items
  BorderStyle = bsDialog
  Caption = 'Nowa armatura'
  ClientHeight = 170
  ClientWidth = 330
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object LB_Items: TListBox
    Left = 8
    Top = 8
    Width = 230
    Height = 154
    ItemHeight = 13
    Items.Strings = (
    'Armatura bez nastawy'
    'Armatura bez nastawy kv =F(Q)'
    'Armatura z nastawą wstępną'
    'Przepływomierz'
    'Zawór termostatyczny do cyrkulacji CWU'
    'Zawór termostatyczny mieszając do CWU'
    'Regulator ciśnienia do ZW lub CW'
    'Kryza'
    'Typoszereg armatury')
    TabOrder = 0
    OnDblClick = LB_ItemsDblClick
  end
  object Btn_Ok: TButton
    Left = 248
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object Btn_Cancel: TButton
    Left = 248
    Top = 40
    Width = 75
    Height = 25
    Caption = 'Anuluj'
    Cancel = True
    ModalResult = 2
    TabOrder = 2
  end
  object Btn_Help: TButton
    Left = 248
    Top = 72
    Width = 75
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 3
  end
end
