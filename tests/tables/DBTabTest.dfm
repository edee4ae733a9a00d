object DM_TabTest: TDM_TabTest
  object R_Pump: TQVDBRecord
    object PF_Name: TPropertyStringField
      Caption = 'Nazwa'
      Hint = 'Nazwa pompy.'
      MaxLength = 6
      CharCase = ecUpperCase
      TabDisplayLength = 6
      ValueProperty = 'Name'
    end
    object PF_Power: TPropertyIntegerField
      Caption = 'Moc'
      Units = 'kW'
      Required = False
      BtnStyle = btnsSpin
      TabDisplayLength = 5
      MinValue = 0
      MaxValue = 100
      ValueProperty = 'Power'
    end
    object PF_Note: TPropertyStringField
      Caption = 'Uwagi'
      Visible = False
      Required = False
      TabDisplayLength = 4
      ValueProperty = 'Note'
    end
    object PF_Code: TPropertyStringField
      Caption = 'Kod pompy'
      TabCaption = 'Kod'
      TabEditStretch = True
      Units = 'x'
      BtnStyle = btnsDots
      ValueProperty = 'Code'
    end
  end
  object R_Other: TQVDBRecord
    object PF_Other: TPropertyStringField
      Caption = 'Inny'
      TabDisplayLength = 3
      ValueProperty = 'Name'
    end
  end
  object LU_Kinds: TLookUp
    Caption = 'Rodzaje'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Obiegowa'
      ''
      'OB'
      3
      True
      -1
      False
      'Cyrkulacyjna'
      ''
      'CYR'
      7
      True
      -1
      False)
  end
  object R_Kind: TQVDBRecord
    object PF_Kind: TPropertyLookUpField
      Caption = 'Rodzaj'
      TabDisplayLength = 12
      LookUp = LU_Kinds
      ValueProperty = 'Power'
    end
  end
  object TD_Pumps: TDBTabData
    TabTitle = 'Pompy'
    ColMask = 9223372036854775803
    QVDBRecord = R_Pump
  end
end
