object F_BoundDialog: TF_BoundDialog
  Left = 60
  Top = 50
  Width = 640
  Height = 640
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
  object CB_Typ: TQVDBLookUpComboBox
    Left = 420
    Top = 8
    Width = 150
    Height = 21
    TabOrder = 7
    QVField = PF_Typ
  end
  object LB_Kind: TQVDBLookUpListBox
    Left = 420
    Top = 36
    Width = 150
    Height = 60
    TabOrder = 8
    QVField = DF_Kind
  end
  object CO_Count: TQVDBComboBox
    Left = 420
    Top = 104
    Width = 150
    Height = 21
    TabOrder = 9
    QVField = PF_Count
  end
  object LI_Grey: TQVDBListBox
    Left = 420
    Top = 132
    Width = 150
    Height = 60
    TabOrder = 10
    QVField = PF_Grey
  end
  object XC_Portrait: TQVDBExtCheckBox
    Left = 420
    Top = 200
    Width = 120
    Height = 18
    TabOrder = 11
    QVField = PF_Portrait
  end
  object RB_Landscape: TQVDBRadioButton
    Left = 420
    Top = 224
    Width = 120
    Height = 17
    TabOrder = 12
    QVField = PF_Landscape
  end
  object RG_Steps: TQVDBRadioGroup
    Left = 8
    Top = 270
    Width = 180
    Height = 90
    TabOrder = 13
    QVField = DF_Steps
    Items.Strings = (
      'Jeden'
      'Dwa'
      'Trzy')
  end
  object CG_Level: TQVDBCheckBoxGroup
    Left = 200
    Top = 270
    Width = 180
    Height = 90
    TabOrder = 14
    QVField = PF_Level
    Items.Strings = (
      'Bit 0'
      'Bit 1'
      'Bit 2')
  end
  object PW_Symbol: TQVDBPictureWnd
    Left = 420
    Top = 270
    Width = 100
    Height = 90
    QVField = PF_Symbol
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
  object PB_Symbol: TPullDownSBtn
    Left = 244
    Top = 8
    Width = 21
    Height = 21
    OnPullDown = SymbolPullDown
  end
  object TS_Pages: TQVTabSet
    Left = 8
    Top = 370
    Width = 380
    Height = 21
    Tabs.Strings = (
      'Wszystko|Styl i opis'
      'Styl|Tylko styl')
    TabIndex = 0
    OnChange = PagesChange
  end
  object SP_Parts: ToxSplit
    Left = 8
    Top = 400
    Width = 380
    Height = 150
    PositionX = 180
    BarWidth = 4
    Orientation = oxsVert
    Style = oxsPlain
    object P_Style: ToxScrollPane
      Caption = 'Styl'
      CaptionStyle = oxsGrabBar
      object E_Style: TQVDBEdit
        Left = 8
        Top = 8
        Width = 150
        Height = 21
        TabOrder = 0
        QVField = PF_Style
      end
    end
    object P_Note: ToxScrollPane
      Caption = 'Opis'
      CaptionStyle = oxsTitlebar
      object T_Style: TQVDBTextLabel
        Left = 8
        Top = 8
        Width = 150
        Height = 13
        QVField = PF_Style
      end
    end
  end
  object LU_Types: TLookUp
    Caption = 'Typy armatury'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Zawór kulowy'
      ''
      'ZKUL'
      3
      True
      -1
      False
      'Zasuwa'
      'Zasuwa klinowa'
      'ZAS'
      7
      True
      -1
      False
      'Kurek'
      ''
      'KUR'
      9
      True
      -1
      False)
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
    object PF_Typ: TPropertyLookUpField
      Caption = 'Typ'
      LookUp = LU_Types
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_Style: TPropertyLookUpField
      Caption = 'Styl'
      Hint = 'Styl armatury.|Wybierz styl z listy.'
      BtnStyle = btnsArrowDown
      LookUp = LU_Types
      ValueMode = vmItemId
      ValueProperty = 'Style'
    end
    object DF_Kind: TDataLookUpField
      Caption = 'Rodzaj'
      Required = False
      LookUp = LU_Types
      ValueMode = vmItemIndex
    end
    object PF_Count: TPropertyIntegerField
      Caption = 'Ilość'
      ValueMode = vmItemIndex
      ValueProperty = 'Count'
    end
    object PF_Grey: TPropertyByteField
      Caption = 'Szarość'
      ValueMode = vmItemIndex
      ValueProperty = 'Grey'
    end
    object PF_Portrait: TPropertyBooleanField
      Caption = 'Pionowo'
      ValueProperty = 'Portrait'
    end
    object PF_Landscape: TPropertyBooleanField
      Caption = 'Poziomo'
      ValueProperty = 'Landscape'
    end
    object DF_Steps: TDataIntegerField
      Caption = 'Kroki'
      Required = False
    end
    object PF_Level: TPropertyWordField
      Caption = 'Poziom'
      ValueProperty = 'Level'
    end
    object DF_Note: TDataStringField
      Caption = 'Uwagi'
      Required = False
    end
  end
end
