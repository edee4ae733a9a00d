object F_PictureUnits: TF_PictureUnits
  Left = 300
  Top = 250
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Jednostki rysunku'
  ClientHeight = 117
  ClientWidth = 270
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62210
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 254
    Height = 13
    Caption = 'Wybierz jednostki, w kt'#243'rych narysowany jest rysunek'
  end
  object CB_Units: TLookUpComboBox
    Left = 8
    Top = 26
    Width = 254
    Height = 21
    TabOrder = 0
  end
  object L_Dim: TLabel
    Left = 8
    Top = 56
    Width = 140
    Height = 13
    Caption = 'Wymiary rysunku w skali 1:1'
  end
  object L_Dim2: TLabel
    Left = 154
    Top = 56
    Width = 108
    Height = 13
    Caption = '[m]'
  end
  object Btn_Ok: TBitBtn
    Left = 8
    Top = 84
    Width = 80
    Height = 25
    TabOrder = 1
    Kind = bkOK
  end
  object Btn_Cancel: TBitBtn
    Left = 95
    Top = 84
    Width = 80
    Height = 25
    Caption = 'Anuluj'
    TabOrder = 2
    Kind = bkCancel
  end
  object Btn_Help: TBitBtn
    Left = 182
    Top = 84
    Width = 80
    Height = 25
    Caption = 'Pomoc'
    TabOrder = 3
    Kind = bkHelp
  end
end
