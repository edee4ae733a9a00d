object DM_FieldTest: TDM_FieldTest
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
      False
      21
      False)
  end
  object R_Item: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      MaxLength = 20
      ValueProperty = 'Symbol'
    end
    object PF_Visible: TPropertyBooleanField
      Caption = 'Widoczny'
      Hint = 'Czy element jest widoczny.'
      DisplayValues = 'T;N'
      ValueProperty = 'Visible'
    end
    object PF_Portrait: TPropertyBooleanField
      Caption = 'Pionowo'
      GroupIndex = 2
      ValueProperty = 'Portrait'
    end
    object PF_Landscape: TPropertyBooleanField
      Caption = 'Poziomo'
      GroupIndex = 2
      ValueProperty = 'Landscape'
    end
    object PF_Typ: TPropertyLookUpField
      Caption = 'Typ'
      LookUp = LU_Types
      ValueProperty = 'Typ'
    end
    object PF_Nel: TPropertyIntegerField
      Caption = 'Nel'
      Hint = 'Liczba elementów.'
      Units = '[szt.]'
      MaxLength = 3
      DisplayLength = 3
      TabDisplayLength = 3
      MinValue = 1
      MaxValue = 1000
      ValueProperty = 'Nel'
    end
    object PF_Count: TPropertyIntegerField
      Caption = 'Ilość'
      ValueProperty = 'Count'
      FormulaProperty = 'CountFormula'
    end
    object PF_L: TPropertyFloatField
      Caption = 'Długość'
      Units = '[mm]'
      DisplayLength = 6
      NumFp = 1
      DisplayScale = 1000
      ValueProperty = 'L'
    end
    object PF_L2: TPropertyFloatField
      Caption = 'Długość wzorem'
      DisplayLength = 6
      NumFp = 1
      DisplayScale = 1000
      MinValue = 1
      MaxValue = 20
      ValueProperty = 'L2'
      FormulaProperty = 'L2Formula'
    end
    object PF_Level: TPropertyWordField
      Caption = 'Poziom'
      ValueProperty = 'Level'
    end
    object PF_Grey: TPropertyByteField
      Caption = 'Szarość'
      ValueProperty = 'Grey'
    end
    object PF_Lall: TCalculatedField
      Caption = 'L'
      Units = '[m]'
      DisplayLength = 8
      NumFp = 3
    end
    object DF_Note: TDataStringField
      Caption = 'Uwagi'
      MultyLine = True
    end
    object DF_Flag: TDataBooleanField
      Caption = 'Znacznik'
    end
    object DF_Kind: TDataLookUpField
      Caption = 'Rodzaj'
      LookUp = LU_Types
      ValueMode = vmItemIndex
    end
    object DF_Factor: TDataFloatField
      Caption = 'Współczynnik'
      NumFp = 2
      FormulaEnabled = True
    end
    object DF_Steps: TDataIntegerField
      Caption = 'Kroki'
    end
    object EF_Name: TEventStringField
      Caption = 'Nazwa'
      OnGetText = NameGet
      OnSetText = NameSet
    end
    object EF_Power: TEventFloatField
      Caption = 'Moc'
      NumFp = 1
      OnGetValue = PowerGet
      OnSetValue = PowerSet
    end
  end
end
