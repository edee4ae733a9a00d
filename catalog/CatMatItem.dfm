object F_CatMatItem: TF_CatMatItem
  Left = 300
  Top = 200
  BorderStyle = bsNone
  ClientHeight = 141
  ClientWidth = 598
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  OnResize = FormResize
  object P_Top: TPanel
    Left = 0
    Top = 0
    Width = 598
    Height = 91
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object L_Symbol: TQVDBCaptionLabel
      Left = 4
      Top = 8
      Width = 80
      Height = 13
    end
    object ED_Symbol: TQVDBEdit
      Left = 90
      Top = 4
      Width = 160
      Height = 21
      TabOrder = 0
    end
    object L_Producer: TQVDBCaptionLabel
      Left = 262
      Top = 8
      Width = 60
      Height = 13
    end
    object ED_Producer: TQVDBEdit
      Left = 330
      Top = 4
      Width = 236
      Height = 21
      TabOrder = 1
    end
    object SB_ProducerInfo: TSpeedButton
      Left = 570
      Top = 3
      Width = 23
      Height = 22
      Hint = 'Informacja o producencie'
      Caption = 'i'
      ParentShowHint = False
      ShowHint = True
      OnClick = SB_ProducerInfoClick
    end
    object L_Description: TQVDBCaptionLabel
      Left = 4
      Top = 32
      Width = 80
      Height = 13
    end
    object MB_Description: TQVDBMemo
      Left = 90
      Top = 30
      Width = 504
      Height = 57
      TabOrder = 2
    end
  end
  object L_Typ: TQVDBCaptionLabel
    Left = 4
    Top = 102
    Width = 80
    Height = 13
  end
  object CB_Typ: TQVDBLookUpComboBox
    Left = 90
    Top = 98
    Width = 504
    Height = 21
    TabOrder = 1
  end
end
