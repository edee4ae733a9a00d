object DM_CatMat: TDM_CatMat
  OldCreateOrder = False
  Left = 300
  Top = 200
  Height = 300
  Width = 400
  object LUp_UNorm: TLookUp
    Caption = 'Normy'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'PN-91/B-02020'
      ''
      'PN-91'
      0
      True
      -1
      False
      'PN-EN ISO 6946'
      ''
      'ISO6946'
      1
      True
      -1
      False)
  end
  object HumCond: TLookUp
    Caption = 'Warunki wilgotności'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Średnio wilgotne'
      ''
      'SW'
      0
      True
      -1
      False
      'Wilgotne'
      ''
      'ISO6946'
      1
      True
      -1
      False)
  end
  object LUp_Roughness: TLookUp
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Bardzo gładka'
      ''
      ''
      0
      True
      -1
      False
      'Gładka'
      ''
      ''
      1
      True
      -1
      False
      'Średnio gładka'
      ''
      ''
      2
      True
      -1
      False
      'Średnio chropowata'
      ''
      ''
      3
      True
      -1
      False
      'Chropowata'
      ''
      ''
      4
      True
      -1
      False
      'Bardzo chropowata'
      ''
      ''
      5
      True
      -1
      False)
  end
  object LUp_MatTypes: TLookUp
    Caption = 'Grupy materiałów'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Asfalty'
      ''
      ''
      0
      True
      -1
      False
      'Beton i ściany z betonu'
      ''
      ''
      1
      True
      -1
      False
      'Dachy'
      ''
      ''
      23
      True
      -1
      False
      'Drewno i drewnopochodne'
      ''
      ''
      2
      True
      -1
      False
      'Inne materiały'
      ''
      ''
      5
      True
      -1
      False
      'Izolacje przeciwwilgoci'
      ''
      ''
      3
      True
      -1
      False
      'Izolacje termiczne'
      ''
      ''
      6
      True
      -1
      False
      'Kanienie i kruszywa'
      ''
      ''
      4
      True
      -1
      False
      'Materiały zacieniające'
      ''
      ''
      7
      True
      -1
      False
      'Metale'
      ''
      ''
      8
      True
      -1
      False
      'Mury'
      ''
      ''
      9
      True
      -1
      False
      'Okładziny ścienne'
      ''
      ''
      10
      True
      -1
      False
      'Podłogi'
      ''
      ''
      24
      True
      -1
      False
      'Pokrycia dachowe'
      ''
      ''
      11
      True
      -1
      False
      'Stropy'
      ''
      ''
      20
      True
      -1
      False
      'Ścainy'
      ''
      ''
      22
      True
      -1
      False
      'Szkło budowlane'
      ''
      ''
      12
      True
      -1
      False
      'Tworzywa sztuczne'
      ''
      ''
      13
      True
      -1
      False
      'Warstwy gazu'
      ''
      ''
      16
      True
      -1
      False
      'Tynki i zaprawy'
      ''
      ''
      14
      True
      -1
      False
      'Warstwy powietrza'
      ''
      ''
      15
      True
      -1
      False
      'Wykładziny podłogowe'
      ''
      ''
      17
      True
      -1
      False
      'Wyroby gipsowe'
      ''
      ''
      18
      True
      -1
      False
      'Zasypki'
      ''
      ''
      19
      True
      -1
      False)
  end
  object LUp_UsedMat: TCatLookUp
    Cat = DM_CatMatLam.Cat
    CatDisplayMode = cdmEditandSelectItems
  end
  object R_Data: TQVDBRecord
    object PF_UNorm: TDataIntegerField
      Caption = 'Norma na wsp. U'
      Hint = 'Norma, wg której mają być obliczne współczynniki przenikania ciepła U.'
      LookUp = LUp_UNorm
      ValueMode = vmItemId
      Value = 1
      OnChange = PF_UNormChange
    end
  end
  object R_MatLayer: TQVDBRecord
    object PF_LayerSymbol: TPropertyStringField
      Caption = 'Symbol'
      TabDisplayLength = 10
      Hint = 'Symbol materiału z katalogu materiałów jednorodnych.'
      MaxLength = 10
      CharCase = ecUpperCase
      BtnStyle = btnsArrowDown
      Cat = DM_CatMatLam.Cat
      LookUp = LUp_UsedMat
      ValueProperty = 'MatSymbol'
      OnCheckText = PF_LayerSymbolCheckText
      OnHelp = PF_LayerSymbolHelp
    end
    object PF_LayerD: TPropertyFloatField
      Caption = 'd'
      TabDisplayLength = 5
      Hint = 'Grubość warstwy.'
      Units = 'm'
      NumFp = 3
      MinValue = 0.001
      MaxValue = 9.999
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'D'
      FormulaProperty = 'ForD'
    end
    object PF_LayerDescription: TPropertyStringField
      Caption = 'Opis materiału'
      Required = False
      ReadOnly = True
      DisplayLength = 40
      ValueProperty = 'MatDescription'
    end
    object PF_LayerLambda: TPropertyFloatField
      Caption = 'Lambda'
      TabDisplayLength = 7
      Required = False
      Units = 'W/(m·K)'
      NumFp = 3
      ReadOnly = True
      ValueProperty = 'Lambda'
    end
    object PF_LayerRo: TPropertyFloatField
      Caption = 'Ro'
      TabDisplayLength = 5
      Required = False
      Units = 'kg/m³'
      NumFp = 0
      ReadOnly = True
      ValueProperty = 'Ro'
    end
    object PF_LayerR: TPropertyFloatField
      Caption = 'R'
      TabDisplayLength = 7
      Required = False
      Units = 'm²·K/W'
      NumFp = 3
      ReadOnly = True
      ValueProperty = 'R'
    end
    object PF_LayerRemarks: TPropertyStringField
      Caption = 'Uwagi'
      TabDisplayLength = 30
      Required = False
      MaxLength = 512
      BtnStyle = btnsDots
      ValueProperty = 'Remarks'
    end
  end
end
