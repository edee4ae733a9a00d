object DM_CatPipes: TDM_CatPipes
  OldCreateOrder = False
  Left = 300
  Top = 200
  Height = 400
  Width = 600
  object Glyphs: TImageList
  end
  object LUp_Types: TLookUp
    Caption = 'Typy rur'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Inny typ'
      ''
      'INNE'
      0
      True
      -1
      False
      'Stalowe'
      ''
      'STALOWE'
      1
      True
      -1
      False
      'Plastikowe'
      ''
      'PLASTIKOWE'
      2
      True
      -1
      False
      'Miedziane'
      ''
      'MIEDZIANE'
      3
      True
      -1
      False)
  end
  object LUp_Dng: TLookUp
    Caption = 'Średnice nominalne'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      ''
      'Nie podana średnica.'
      ''
      -2147483647
      True
      -1
      False
      '10'
      ''
      ''
      0
      True
      -1
      False
      '15'
      ''
      ''
      1
      True
      -1
      False
      '20'
      ''
      ''
      2
      True
      -1
      False
      '25'
      ''
      ''
      3
      True
      -1
      False
      '32'
      ''
      ''
      4
      True
      -1
      False
      '40'
      ''
      ''
      5
      True
      -1
      False
      '50'
      ''
      ''
      6
      True
      -1
      False
      '65'
      ''
      ''
      7
      True
      -1
      False
      '80'
      ''
      ''
      8
      True
      -1
      False
      '100'
      ''
      ''
      9
      True
      -1
      False
      '125'
      ''
      ''
      10
      True
      -1
      False
      '150'
      ''
      ''
      11
      True
      -1
      False
      '200'
      ''
      ''
      12
      True
      -1
      False
      '250'
      ''
      ''
      13
      True
      -1
      False
      '300'
      ''
      ''
      14
      True
      -1
      False
      '350'
      ''
      ''
      15
      True
      -1
      False
      '400'
      ''
      ''
      16
      True
      -1
      False
      '450'
      ''
      ''
      17
      True
      -1
      False
      '500'
      ''
      ''
      18
      True
      -1
      False)
  end
  object LUp_PipesConnTypes: TLookUp
    Caption = 'Łączenie przewodów'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Gwintowane rury stalowe'
      ''
      ''
      0
      True
      -1
      False
      'Zaciskowo skręcane'
      ''
      ''
      1
      True
      -1
      False
      'Zaciskowe '
      ''
      ''
      2
      True
      -1
      False
      'Prasowane'
      ''
      ''
      3
      True
      -1
      False
      'Klejone'
      ''
      ''
      4
      True
      -1
      False
      'Zgrzewane'
      ''
      ''
      5
      True
      -1
      False
      'Lutowane'
      ''
      ''
      6
      True
      -1
      False
      'Spawane'
      ''
      ''
      7
      True
      -1
      False
      'Na wcisk'
      ''
      ''
      8
      True
      -1
      False
      'Kielichowe'
      ''
      ''
      9
      True
      -1
      False)
  end
  object LUp_ConnTypes: TLookUp
    Caption = 'Typy połączeń'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      ''
      'Brak połączenia'
      ''
      -2147483647
      True
      -1
      False
      'GW'
      'Gwint wewnętrzny calowy.'
      'GW'
      105
      True
      0
      False
      'GZ'
      'Gwint zewnętrzny calowy.'
      'GZ'
      100
      True
      1
      False
      'MW'
      'Gwint wewnętrzny metryczny.'
      'MW'
      205
      True
      2
      False
      'MZ'
      'Gwint zewnętrzny metryczny.'
      'MZ'
      200
      True
      3
      False
      'F10'
      'Połączenie kołnierzowe PN 10.'
      'F10'
      120
      True
      4
      False
      'F16'
      'Połączenie kołnierzowe PN 16.'
      'F16'
      125
      True
      5
      False
      'F20'
      'Połączenie kołnierzowe PN 20.'
      'F20'
      130
      True
      6
      False
      'CUW'
      'Połączenie wewnętrzne na średnicę rury miedzianej (klejone, zgrzewane lub prasowane).'
      'CUW'
      225
      True
      7
      False
      'CUZ'
      'Połączenie zewnętrzne na średnicę rury miedzianej (klejone, zgrzewane lub prasowane).'
      'CUZ'
      220
      True
      8
      False
      'P'
      'Połączenie zaciskowe prasowane.'
      'P'
      10
      True
      9
      False
      'S'
      'Polączenie zaciskowe skręcane.'
      'S'
      15
      True
      10
      False
      'DW'
      'Połączenie wewnętrzne na średnicę rury (klejone, zgrzewane lub prasowane).'
      'DW'
      5
      True
      11
      False
      'DZ'
      'Połączenie zewnętrzne na średnicę rury (klejone, zgrzewane lub prasowane).'
      'DZ'
      0
      True
      12
      False)
  end
  object SLUp_ConnTypes: TSubLookUp
    LookUp = LUp_ConnTypes
    SubSetType = ss_OrdSubset
  end
  object LUp_KolLuk: TLookUp
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Łuki'
      'Łuki.'
      'L'
      0
      True
      -1
      False
      'Kolana'
      'Kolana.'
      'K'
      1
      True
      -1
      False)
  end
  object LUp_Odg: TLookUp
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Trójnik przelot'
      'Trójnik, przepływ przelotowy.'
      'TRP'
      0
      True
      -1
      False
      'Trójnik odgałęzienie'
      'Trójnik, przepływ w odgałęzieniu.'
      'TRO'
      1
      True
      -1
      False
      'Czwórnik przelot'
      'Czwórnik, przepływ przelotowy.'
      'CZWP'
      2
      True
      -1
      False
      'Czwórnik odgałęzienie'
      'Czwórnik, przepływ w odgałęzieniu.'
      'CZWO'
      3
      True
      -1
      False
      'Rozgałęzienie typu T'
      'Rozgałęzienie typu T.'
      'ROZG'
      4
      True
      -1
      False)
  end
  object LUp_ProjectDataPipes: TLookUp
    Columns = 0
    AddEditItem = False
  end
  object LUp_ProjectResPipes: TLookUp
    Columns = 0
    AddEditItem = False
  end
  object CatDlg: TCatDlg
    ListCaption = 'Symbole rur'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object IndCatDlg: TCatDlg
    ListCaption = 'Symbole rur'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatDztDlg: TCatDlg
    Caption = 'Katalog armatury związanej z rurami'
    ListCaption = 'Symbole armatury'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatDztDlg2: TCatDlg
    Caption = 'Katalog armatury związanej z rurami'
    ListCaption = 'Symbole armatury'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatFittDlg: TCatDlg
    Caption = 'Katalog kształtek związanych z rurami'
    ListCaption = 'Symbole kształtek'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatFittDlg2: TCatDlg
    Caption = 'Katalog kształtek związanych z rurami'
    ListCaption = 'Symbole kształtek'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatConnDlg: TCatDlg
    Caption = 'Katalog połączeń związanych z rurami'
    ListCaption = 'Symbole połączeń'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatSetDlg: TCatDlg
    Caption = 'Katalog zestawów związanych z rurami'
    ListCaption = 'Symbole zestawów'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatManDlg: TCatManagerDlg
    Caption = 'Zestaw rur'
    SourCaption = 'Dostępne rury'
    DesCaption = 'Wybrane rury'
    SelNoLimit = 48
  end
  object IndCatManDlg: TCatManagerDlg
    Caption = 'Zestaw rur'
    SourCaption = 'Dostępne rury'
    DesCaption = 'Wybrane rury'
    SelNoLimit = 48
  end
  object IndCatDoc: TIndCat
    Caption = 'Dokumentacja rur'
  end
  object TempCatDoc: TCat
    Caption = 'Dokumentacja rur'
  end
  object LUp_Cat: TCatLookUp
  end
  object R_CatItem: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = 'Symbol rur.'
      MaxLength = 20
      CharCase = ecUpperCase
      TabDisplayLength = 20
      ValueProperty = 'DisplaySymbol'
    end
    object PF_Description: TPropertyStringField
      Caption = 'Opis'
      Required = False
      MaxLength = 1024
      TabDisplayLength = 40
      ValueProperty = 'Description'
    end
    object PF_Producer: TPropertyStringField
      Caption = 'Producent'
      Required = False
      MaxLength = 15
      CharCase = ecUpperCase
      BtnStyle = btnsArrowDown
      ValueProperty = 'Producer'
    end
    object PF_Typ: TPropertyLookUpField
      Caption = 'Typ'
      Required = False
      LookUp = LUp_Types
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_NeedOreder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_Removed: TPropertyBooleanField
      Caption = 'Wycofane z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_Visible: TPropertyBooleanField
      Caption = 'Widoczne'
      Required = False
      ValueProperty = 'Visible'
    end
    object PF_PipesConn: TPropertyLookUpField
      Caption = 'Łączenie przewodów'
      Required = False
      LookUp = LUp_PipesConnTypes
      ValueMode = vmItemIndex
      ValueProperty = 'PipesConn'
    end
    object PF_AccessConn: TPropertyLookUpField
      Caption = 'Łączenie urządzeń'
      Required = False
      LookUp = LUp_PipesConnTypes
      ValueMode = vmItemIndex
      ValueProperty = 'AccessConn'
    end
    object PF_Family: TPropertyStringField
      Caption = 'Rodzina'
      Required = False
      MaxLength = 15
      ValueProperty = 'Family'
    end
    object PF_Material: TPropertyStringField
      Caption = 'Materiał'
      Required = False
      MaxLength = 20
      ValueProperty = 'Material'
    end
    object PF_TRmax: TPropertyIntegerField
      Caption = 'TRmax'
      Required = False
      Units = '°C'
      MinValue = 20
      MaxValue = 300
      Increment = 5
      ValueProperty = 'TRmax'
    end
    object PF_Tmax: TPropertyIntegerField
      Caption = 'Tmax'
      Required = False
      Units = '°C'
      MinValue = 20
      MaxValue = 300
      Increment = 5
      ValueProperty = 'Tmax'
    end
    object PF_TRmin: TPropertyIntegerField
      Caption = 'TRmin'
      Required = False
      Units = '°C'
      MinValue = -50
      MaxValue = 10
      ValueProperty = 'TRmin'
    end
    object PF_Tmin: TPropertyIntegerField
      Caption = 'Tmin'
      Required = False
      Units = '°C'
      MinValue = -50
      MaxValue = 10
      ValueProperty = 'Tmin'
    end
    object PF_PRmax: TPropertyFloatField
      Caption = 'PRmax'
      Required = False
      Units = 'MPa'
      NumFp = 2
      MinValue = 0.1
      MaxValue = 10
      ValueProperty = 'PRmax'
    end
    object PF_Pmax: TPropertyFloatField
      Caption = 'Pmax'
      Required = False
      Units = 'MPa'
      NumFp = 2
      MinValue = 0.1
      MaxValue = 10
      ValueProperty = 'Pmax'
    end
    object PF_Alfa: TPropertyFloatField
      Caption = 'Alfa'
      Hint = 'Współczynnik rozszerzalności liniowej.'
      Required = False
      Units = 'mm/(m·K)'
      NumFp = 3
      MinValue = 0.01
      MaxValue = 0.3
      ValueProperty = 'Alfa'
    end
    object PF_Kmm: TPropertyFloatField
      Caption = 'k'
      Hint = 'Chropowatość bezwzględna.'
      Required = False
      Units = 'mm'
      NumFp = 4
      MinValue = 0.0005
      MaxValue = 2
      ValueProperty = 'Kmm'
    end
    object PF_Ro: TPropertyIntegerField
      Caption = 'Ro'
      Required = False
      Units = 'kg/m3'
      MinValue = 800
      MaxValue = 10000
      ValueProperty = 'Ro'
    end
    object PF_Lambda: TPropertyFloatField
      Caption = 'Lambda'
      Required = False
      Units = 'W/(m·K)'
      NumFp = 3
      MinValue = 0.1
      MaxValue = 500
      ValueProperty = 'Lambda'
    end
    object PF_BetaConn: TPropertyFloatField
      Caption = 'Dodatek na połączenia'
      Required = False
      NumFp = 2
      MinValue = 1
      MaxValue = 1.5
      Increment = 0.05
      ValueProperty = 'BetaConn'
    end
    object PF_DnCollarMin: TPropertyLookUpField
      Caption = 'Min. dn połączeń kołnierzowych'
      Required = False
      LookUp = LUp_Dng
      ValueMode = vmItemId
      ValueProperty = 'DnCollarMin'
    end
    object PF_HasConnData: TPropertyBooleanField
      Caption = 'Zdefiniowany system połączeń'
      Required = False
      ValueProperty = 'HasConnData'
    end
    object PF_G_DN_DW: TPropertyBooleanField
      Caption = 'Grubość ścianki z dn'
      Required = False
      ValueProperty = 'G_DN_DW'
    end
    object PF_CHInst: TPropertyBooleanField
      Caption = 'Instalacje c.o.'
      Required = False
      ValueProperty = 'CHInst'
    end
    object PF_H2OCWInst: TPropertyBooleanField
      Caption = 'Instalacje wody zimnej'
      Required = False
      ValueProperty = 'H2OCWInst'
    end
    object PF_H2OHWInst: TPropertyBooleanField
      Caption = 'Instalacje c.w.u. i cyrkulacji'
      Required = False
      ValueProperty = 'H2OHWInst'
    end
    object PF_FloorInst: TPropertyBooleanField
      Caption = 'Ogrzewanie podłogowe'
      Required = False
      ValueProperty = 'FloorInst'
    end
    object PF_GlicolEtyl: TPropertyBooleanField
      Caption = 'Glikol etylenowy'
      Required = False
      ValueProperty = 'GlicolEtyl'
    end
    object PF_GlicolPop: TPropertyBooleanField
      Caption = 'Glikol propylenowy'
      Required = False
      ValueProperty = 'GlicolPop'
    end
    object PF_C1V: TPropertyFloatField
      Caption = 'C1'
      Required = False
      NumFp = 3
      MinValue = 1
      MaxValue = 20
      ValueProperty = 'C1V'
    end
    object PF_C1H: TPropertyFloatField
      Caption = 'C1'
      Required = False
      NumFp = 3
      MinValue = 1
      MaxValue = 20
      ValueProperty = 'C1H'
    end
    object PF_C2V: TPropertyFloatField
      Caption = 'C2'
      Required = False
      NumFp = 3
      MinValue = 0.5
      MaxValue = 1.2
      ValueProperty = 'C2V'
    end
    object PF_C2H: TPropertyFloatField
      Caption = 'C2'
      Required = False
      NumFp = 3
      MinValue = 0.5
      MaxValue = 1.2
      ValueProperty = 'C2H'
    end
    object PF_MV: TPropertyFloatField
      Caption = 'm'
      Required = False
      NumFp = 3
      MinValue = 0.1
      MaxValue = 0.4
      ValueProperty = 'MV'
    end
    object PF_MH: TPropertyFloatField
      Caption = 'm'
      Required = False
      NumFp = 3
      MinValue = 0.1
      MaxValue = 0.4
      ValueProperty = 'MH'
    end
  end
  object R_DnItem: TQVDBRecord
    object PF_DnDnom: TPropertyIntegerField
      Caption = 'dn'
      Required = False
      Units = 'mm'
      MinValue = 5
      MaxValue = 1000
      TabCaption = 'dn'
      TabDisplayLength = 5
      ValueProperty = 'Dnom'
    end
    object PF_DnDoutmm: TPropertyFloatField
      Caption = 'dz'
      Required = False
      Units = 'mm'
      NumFp = 1
      MinValue = 0
      TabCaption = 'dz'
      TabDisplayLength = 7
      ValueProperty = 'Doutmm'
    end
    object PF_DnDinsmm: TPropertyFloatField
      Caption = 'dw'
      Required = False
      Units = 'mm'
      NumFp = 1
      MinValue = 0
      TabCaption = 'dw'
      TabDisplayLength = 7
      ValueProperty = 'Dinsmm'
    end
    object PF_DnDngInd: TPropertyLookUpField
      Caption = 'dnn'
      Required = False
      LookUp = LUp_Dng
      ValueMode = vmItemId
      TabCaption = 'dnn'
      TabDisplayLength = 4
      ValueProperty = 'DngInd'
    end
    object PF_DnCatSymbol: TPropertyStringField
      Caption = 'Nr katalogowy'
      Required = False
      MaxLength = 20
      TabCaption = 'Nr katalogowy'
      TabDisplayLength = 14
      ValueProperty = 'CatSymbol'
    end
    object PF_DnCapacityL: TPropertyFloatField
      Caption = 'V'
      Required = False
      ReadOnly = True
      Units = 'l/m'
      NumFp = 3
      TabCaption = 'V'
      TabDisplayLength = 7
      ValueProperty = 'CapacityL'
    end
    object PF_DnWeight: TPropertyFloatField
      Caption = 'm'
      Required = False
      ReadOnly = True
      Units = 'kg/m'
      NumFp = 3
      TabCaption = 'm'
      TabDisplayLength = 7
      ValueProperty = 'Weight'
    end
    object PF_DnWminCH: TPropertyFloatField
      Caption = 'WminCO'
      Required = False
      Units = 'm/s'
      NumFp = 2
      MinValue = 0.01
      MaxValue = 1
      TabCaption = 'WminCO'
      TabDisplayLength = 7
      ValueProperty = 'WminCH'
    end
    object PF_DnWmaxCH: TPropertyFloatField
      Caption = 'WmaxCO'
      Required = False
      Units = 'm/s'
      NumFp = 2
      MinValue = 0.05
      MaxValue = 5
      TabCaption = 'WmaxCO'
      TabDisplayLength = 7
      ValueProperty = 'WmaxCH'
    end
    object PF_DnWminH2O: TPropertyFloatField
      Caption = 'WminH2O'
      Required = False
      Units = 'm/s'
      NumFp = 2
      MinValue = 0.01
      MaxValue = 1
      TabCaption = 'WminH2O'
      TabDisplayLength = 7
      ValueProperty = 'WminH2O'
    end
    object PF_DnWmaxH2O: TPropertyFloatField
      Caption = 'WmaxH2O'
      Required = False
      Units = 'm/s'
      NumFp = 2
      MinValue = 0.05
      MaxValue = 7
      TabCaption = 'WmaxH2O'
      TabDisplayLength = 7
      ValueProperty = 'WmaxH2O'
    end
    object PF_DnPrice: TPropertyFloatField
      Caption = 'Cena'
      Required = False
      NumFp = 2
      MinValue = 0
      MaxValue = 9999.99
      TabCaption = 'Cena'
      TabDisplayLength = 8
      ValueProperty = 'Price'
    end
    object PF_DnSymbol: TPropertyStringField
      Caption = 'Oznaczenie'
      Required = False
      MaxLength = 15
      TabCaption = 'Oznaczenie'
      TabDisplayLength = 12
      ValueProperty = 'Symbol'
    end
    object PF_DnLRollMax: TPropertyFloatField
      Caption = 'Lkrąg'
      Required = False
      Units = 'm'
      NumFp = 1
      MinValue = 1
      MaxValue = 999
      TabCaption = 'Lkrąg'
      TabDisplayLength = 6
      ValueProperty = 'LRollMax'
    end
    object PF_DnLBarMax: TPropertyFloatField
      Caption = 'Lsztanga'
      Required = False
      Units = 'm'
      NumFp = 1
      MinValue = 1
      MaxValue = 20
      TabCaption = 'Lsztanga'
      TabDisplayLength = 6
      ValueProperty = 'LBarMax'
    end
    object PF_DnNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      TabCaption = 'Na zamówienie'
      ValueProperty = 'NeedOrder'
    end
    object PF_DnRemoved: TPropertyBooleanField
      Caption = 'Wycofana'
      Required = False
      TabCaption = 'Wycofana'
      ValueProperty = 'Removed'
    end
    object PF_PresetNotRecommend: TPropertyBooleanField
      Caption = 'Niezalecana'
      Required = False
      TabCaption = 'Niezalecana'
      ValueProperty = 'NotRecommend'
    end
  end
  object R_CalcParams: TQVDBRecord
    object PF_NoSelNeedOrder: TDataBooleanField
      Caption = 'Nie dobieraj średnic rur dostępnych tylko na zamówienie'
      Value = True
    end
    object PF_NoSelRemoved: TDataBooleanField
      Caption = 'Nie dobieraj średnic rur wycofanych z produkcji'
      Value = True
    end
    object PF_NoSelNotRecommend: TDataBooleanField
      Caption = 'Nie dobieraj średnic rur niezalecanych przez producenta'
      Value = True
    end
  end
  object R_ProjectPipeData: TQVDBRecord
    object PF_PipeType: TPropertyStringField
      Caption = 'Typ'
      Required = False
      ReadOnly = True
      MaxLength = 3
      TabDisplayLength = 4
      ValueProperty = 'TypStr'
    end
    object PF_PipeSymbol: TPropertyStringField
      Caption = 'Symbol rur'
      Required = False
      MaxLength = 20
      CharCase = ecUpperCase
      TabDisplayLength = 20
      LookUp = LUp_Cat
      ValueProperty = 'DisplaySymbol'
    end
    object PF_PipesRemarks: TPropertyStringField
      Caption = 'Uwagi'
      Required = False
      MaxLength = 40
      TabDisplayLength = 30
      ValueProperty = 'Remarks'
    end
  end
  object R_ProjectPipeDnData: TQVDBRecord
    object PF_DNEnabled: TPropertyBooleanField
      Caption = 'Dobór'
      Required = False
      TabCaption = 'Dobór'
      ValueProperty = 'Enabled'
    end
    object PF_Dnom: TPropertyIntegerField
      Caption = 'dn'
      Required = False
      ReadOnly = True
      TabCaption = 'dn'
      TabDisplayLength = 5
      ValueProperty = 'Dnom'
    end
    object PF_Dout: TPropertyFloatField
      Caption = 'dz'
      Required = False
      ReadOnly = True
      Units = 'm'
      NumFp = 4
      TabCaption = 'dz'
      TabDisplayLength = 7
      ValueProperty = 'Dout'
    end
    object PF_Dins: TPropertyFloatField
      Caption = 'dw'
      Required = False
      ReadOnly = True
      Units = 'm'
      NumFp = 4
      TabCaption = 'dw'
      TabDisplayLength = 7
      ValueProperty = 'Dins'
    end
    object PF_K2: TPropertyFloatField
      Caption = 'k'
      Required = False
      Units = 'mm'
      NumFp = 4
      MinValue = 0
      MaxValue = 3
      TabCaption = 'k'
      TabDisplayLength = 7
      FormulaProperty = 'ForK'
      ValueProperty = 'K'
    end
    object PF_GK: TPropertyFloatField
      Caption = 'gk'
      Required = False
      Units = 'mm'
      NumFp = 2
      MinValue = 0
      MaxValue = 3
      TabCaption = 'gk'
      TabDisplayLength = 7
      FormulaProperty = 'ForGK'
      ValueProperty = 'GK'
    end
    object PF_WminH2O: TPropertyFloatField
      Caption = 'WminH2O'
      Required = False
      Units = 'm/s'
      NumFp = 2
      MinValue = 0.05
      MaxValue = 0.5
      TabCaption = 'WminH2O'
      TabDisplayLength = 7
      FormulaProperty = 'ForWminH2O'
      ValueProperty = 'WminH2O'
    end
    object PF_WmaxH2O: TPropertyFloatField
      Caption = 'WmaxH2O'
      Required = False
      Units = 'm/s'
      NumFp = 2
      MinValue = 0.3
      MaxValue = 3
      TabCaption = 'WmaxH2O'
      TabDisplayLength = 7
      FormulaProperty = 'ForWmaxH2O'
      ValueProperty = 'WmaxH2O'
    end
    object PF_RmaxH2O: TPropertyFloatField
      Caption = 'RmaxH2O'
      Required = False
      Units = 'Pa/m'
      NumFp = 0
      MinValue = 50
      MaxValue = 7000
      TabCaption = 'RmaxH2O'
      TabDisplayLength = 7
      FormulaProperty = 'ForRmaxH2O'
      ValueProperty = 'RmaxH2O'
    end
    object PF_WminCyr: TPropertyFloatField
      Caption = 'WminCyr'
      Required = False
      Units = 'm/s'
      NumFp = 2
      MinValue = 0.01
      MaxValue = 0.5
      TabCaption = 'WminCyr'
      TabDisplayLength = 7
      FormulaProperty = 'ForWminCyr'
      ValueProperty = 'WminCyr'
    end
    object PF_WmaxCyr: TPropertyFloatField
      Caption = 'WmaxCyr'
      Required = False
      Units = 'm/s'
      NumFp = 2
      MinValue = 0.3
      MaxValue = 2
      TabCaption = 'WmaxCyr'
      TabDisplayLength = 7
      FormulaProperty = 'ForWmaxCyr'
      ValueProperty = 'WmaxCyr'
    end
    object PF_Rmaxcyr: TPropertyFloatField
      Caption = 'RmaxCyr'
      Required = False
      Units = 'Pa/m'
      NumFp = 0
      MinValue = 30
      MaxValue = 2000
      TabCaption = 'RmaxCyr'
      TabDisplayLength = 7
      FormulaProperty = 'ForRmaxCyr'
      ValueProperty = 'RmaxCyr'
    end
    object PF_SymbolIns: TPropertyStringField
      Caption = 'Izolacja'
      Required = False
      MaxLength = 20
      TabCaption = 'Izolacja'
      TabDisplayLength = 12
      ValueProperty = 'DisplaySymbolIns'
    end
    object PF_GIns: TPropertyFloatField
      Caption = 'gi'
      Required = False
      Units = 'mm'
      NumFp = 0
      MinValue = 1
      MaxValue = 200
      TabCaption = 'gi'
      TabDisplayLength = 7
      FormulaProperty = 'ForGIns'
      ValueProperty = 'GIns'
    end
    object PF_DnRemarks: TPropertyStringField
      Caption = 'Uwagi'
      Required = False
      MaxLength = 40
      TabCaption = 'Uwagi'
      TabDisplayLength = 20
      ValueProperty = 'Remarks'
    end
    object PF_DnomStore: TPropertyIntegerField
      Caption = 'dn'
      Required = False
      Visible = False
      ValueProperty = 'DnomStore'
    end
  end
  object TD_DnItems: TDBTabData
    QVDBRecord = R_DnItem
  end
  object TD_ProjectPipeData: TDBTabData
    QVDBRecord = R_ProjectPipeData
  end
  object TD_ProjectPipeDnData: TDBTabData
    QVDBRecord = R_ProjectPipeDnData
  end
end
