object F_CatItemInfo: TF_CatItemInfo
  Left = 150
  Top = 100
  Width = 750
  Height = 550
  BorderIcons = [biSystemMenu]
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62140
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnClose = FormClose
  object P_Buttons: TPanel
    Left = 0
    Top = 493
    Width = 742
    Height = 30
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 0
    OnResize = P_ButtonsResize
    object Btn_Close: TBitBtn
      Left = 554
      Top = 3
      Width = 90
      Height = 25
      Caption = '&Zamknij'
      TabOrder = 0
      Kind = bkClose
    end
    object Btn_Help: TBitBtn
      Left = 648
      Top = 3
      Width = 90
      Height = 25
      Caption = 'Pomo&c'
      TabOrder = 1
      Kind = bkHelp
    end
  end
end
