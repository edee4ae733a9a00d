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
  object LookUp: TLookUp
    Caption = 'Rodzaje armatury'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Armatura bez nastawy'
      ''
      ''
      0
      True
      -1
      False
      'Armatura bez nastawy kv =F(Q)'
      ''
      ''
      1
      True
      -1
      False
      'Armatura z nastawą wstępną'
      ''
      ''
      2
      True
      -1
      False
      'Przepływomierz'
      ''
      ''
      3
      True
      -1
      False
      'Zawór termostatyczny do cyrkulacji CWU'
      ''
      ''
      4
      True
      -1
      False
      'Zawór termostatyczny mieszając do CWU'
      ''
      ''
      5
      True
      -1
      False
      'Regulator ciśnienia do ZW lub CW'
      ''
      ''
      6
      True
      -1
      False
      'Kryza'
      ''
      ''
      7
      True
      -1
      False
      'Typoszereg armatury'
      ''
      ''
      8
      True
      -1
      False)
  end
  object LB_Items: TLookUpListBox
    Left = 8
    Top = 8
    Width = 230
    Height = 154
    LookUp = LookUp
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
    OnClick = Btn_HelpClick
  end
end
