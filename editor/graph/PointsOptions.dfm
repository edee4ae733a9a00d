object F_RefPointsOptions: TF_RefPointsOptions
  Left = 320
  Top = 180
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Opcje punktów'
  ClientHeight = 240
  ClientWidth = 400
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnClose = FormClose
  OnCreate = FormCreate
  object DB_CheckBoxGroup: TQVDBCheckBoxGroup
    Left = 0
    Top = 0
    Width = 400
    Height = 206
    Align = alClient
    TabOrder = 0
  end
  object Panel1: TPanel
    Left = 0
    Top = 206
    Width = 400
    Height = 34
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 1
    object Btn_Ok: TButton
      Left = 238
      Top = 5
      Width = 75
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 0
    end
    object Btn_Cancel: TButton
      Left = 320
      Top = 5
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'Anuluj'
      ModalResult = 2
      TabOrder = 1
    end
  end
end
