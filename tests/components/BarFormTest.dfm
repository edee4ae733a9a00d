object F_BarFormTest: TF_BarFormTest
  Left = 50
  Top = 40
  Width = 420
  Height = 320
  Caption = 'Okno dialogowe'
  Constraints.MinHeight = 301
  Constraints.MinWidth = 400
  PixelsPerInch = 96
  Scaled = False
  object P_Help: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 60
    HelpContext = 120
    TabOrder = 0
    object E_Helped: TEdit
      Left = 8
      Top = 8
      Width = 120
      Height = 21
      TabOrder = 0
    end
  end
  object P_Plain: TPanel
    Left = 8
    Top = 80
    Width = 200
    Height = 60
    TabOrder = 1
    object E_Plain: TEdit
      Left = 8
      Top = 8
      Width = 120
      Height = 21
      TabOrder = 0
    end
  end
  object B_Off: TButton
    Left = 220
    Top = 240
    Width = 60
    Height = 25
    Caption = 'Wyłączony'
    Default = True
    Enabled = False
    TabOrder = 2
    OnClick = OffClick
  end
  object B_OK: TButton
    Left = 290
    Top = 240
    Width = 60
    Height = 25
    Caption = 'OK'
    Default = True
    TabOrder = 3
    OnClick = OKClick
  end
  object B_Cancel: TButton
    Left = 350
    Top = 240
    Width = 60
    Height = 25
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 4
  end
  object BarManager1: TBarManager
  end
end
