object F_BoundDialog: TF_BoundDialog
  Left = 60
  Top = 50
  Width = 420
  Height = 300
  Caption = 'Element'
  HelpContext = 0
  PixelsPerInch = 96
  Scaled = False
  object L_Symbol: TQVDBCaptionLabel
    Left = 8
    Top = 12
    Width = 60
    Height = 13
    QVField = PF_Symbol
  end
  object E_Symbol: TQVDBEdit
    Left = 120
    Top = 8
    Width = 120
    Height = 21
    TabOrder = 0
    QVField = PF_Symbol
  end
  object L_Nel: TQVDBCaptionLabel
    Left = 8
    Top = 40
    Width = 60
    Height = 13
    QVField = PF_Nel
  end
  object E_Nel: TQVDBEdit
    Left = 120
    Top = 36
    Width = 80
    Height = 21
    TabOrder = 1
    QVField = PF_Nel
  end
  object U_Nel: TQVDBUnitsLabel
    Left = 210
    Top = 40
    Width = 40
    Height = 13
    QVField = PF_Nel
  end
  object E_L2: TQVDBEdit
    Left = 120
    Top = 64
    Width = 80
    Height = 21
    TabOrder = 2
    QVField = PF_L2
  end
  object T_L2: TQVDBTextLabel
    Left = 210
    Top = 68
    Width = 80
    Height = 13
    QVField = PF_L2
  end
  object CB_Visible: TQVDBCheckBox
    Left = 120
    Top = 92
    Width = 150
    Height = 17
    TabOrder = 3
    QVField = PF_Visible
  end
  object M_Note: TQVDBMemo
    Left = 120
    Top = 116
    Width = 200
    Height = 60
    TabOrder = 4
    QVField = DF_Note
  end
  object B_OK: TButton
    Left = 240
    Top = 230
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    TabOrder = 5
    OnClick = OKClick
  end
  object B_Cancel: TButton
    Left = 325
    Top = 230
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 6
  end
  object R_Item: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = 'Symbol elementu.|Symbol elementu w katalogu.'
      MaxLength = 20
      ValueProperty = 'Symbol'
    end
    object PF_Nel: TPropertyIntegerField
      Caption = 'Liczba'
      Units = '[szt.]'
      BtnStyle = btnsSpin
      DisplayLength = 4
      MinValue = 1
      MaxValue = 12
      Increment = 1
      ValueProperty = 'Nel'
    end
    object PF_L2: TPropertyFloatField
      Caption = 'Długość'
      Units = '[mm]'
      DisplayLength = 6
      NumFp = 1
      DisplayScale = 1000
      MinValue = 1
      MaxValue = 20
      ValueProperty = 'L2'
      FormulaProperty = 'L2Formula'
    end
    object PF_Visible: TPropertyBooleanField
      Caption = 'Widoczny'
      ValueProperty = 'Visible'
    end
    object DF_Note: TDataStringField
      Caption = 'Uwagi'
      Required = False
    end
  end
end
