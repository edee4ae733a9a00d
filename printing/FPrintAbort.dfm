object F_PrintAbort: TF_PrintAbort
  Left = 350
  Top = 250
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Drukowanie'
  ClientHeight = 128
  ClientWidth = 320
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62030
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  object Page: TLabel
    Left = 12
    Top = 12
    Width = 296
    Height = 13
    Alignment = taCenter
    AutoSize = False
    Caption = ''
  end
  object PrinterName: TLabel
    Left = 12
    Top = 36
    Width = 296
    Height = 13
    Alignment = taCenter
    AutoSize = False
    Caption = ''
  end
  object Port: TLabel
    Left = 12
    Top = 56
    Width = 296
    Height = 13
    Alignment = taCenter
    AutoSize = False
    Caption = ''
  end
  object Btn_Abort: TButton
    Left = 85
    Top = 88
    Width = 150
    Height = 25
    Cancel = True
    Caption = 'Przerwij drukowanie'
    TabOrder = 0
    OnClick = AbortClick
  end
end
