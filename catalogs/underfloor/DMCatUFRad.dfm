object DM_CatUFRad: TDM_CatUFRad
  OldCreateOrder = False
  Left = 300
  Top = 200
  Height = 400
  Width = 500
  object CatDlg: TCatDlg
    ListCaption = 'Symbole konstr. grzejników podłogowych'
    Options = [voDKManBtn, voOpenBtn, voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object IndCatDlg: TCatDlg
    ListCaption = 'Symbole konstr. grzejników podłogowych'
    Options = [voDKManBtn, voOpenBtn, voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatManDlg: TCatManagerDlg
    Caption = 'Zestaw konstrukcji grzejników podłogowych'
    SourCaption = 'Dostępne konstr. grzejników podłogowych'
    DesCaption = 'Wybrane konstr. grzejników podłogowych'
  end
  object IndCatManDlg: TCatManagerDlg
    Caption = 'Zestaw konstrukcji grzejników podłogowych'
    SourCaption = 'Dostępne konstr. grzejników podłogowych'
    DesCaption = 'Wybrane konstr. grzejników podłogowych'
  end
  object Cat: TCat
    Caption = 'Katalog konstrukcji grzejników podłogowych'
    ItemsTypeLookUp = LUp_Types
    DefaultExt = 'equ'
    Filter = 'Wszystkie pliki (*.*)|*.*|Konstrukcje grzejników podłogowych (*.ufr)|*.ufr'
    FilterIndex = 2
    OpenTitle = 'Otwórz urządzenia'
    StoreTitle = 'Zachowaj urządzenia'
    EditCatDlg = CatDlg
    ViewCatDlg = CatDlg
    SelectCatDlg = CatDlg
    CatManagerDlg = CatManDlg
  end
  object IndCat: TIndCat
    Caption = 'Katalog konstrukcji grzejników podłogowych'
    ItemsTypeLookUp = LUp_Types
    DefaultExt = 'equ'
    Filter = 'Wszystkie pliki (*.*)|*.*|Konstrukcje grzejników podłogowych (*.ufr)|*.ufr'
    FilterIndex = 2
    ViewCatDlg = IndCatDlg
    SelectCatDlg = IndCatDlg
    CatManagerDlg = IndCatManDlg
  end
  object TempCat: TCat
    Caption = 'Katalog konstrukcji grzejników podłogowych'
    ItemsTypeLookUp = LUp_Types
  end
  object IndCatDoc: TIndCat
    Caption = 'Dokumentacja konstrukcji grzejników podłogowych'
  end
  object TempCatDoc: TCat
    Caption = 'Dokumentacja konstrukcji grzejników podłogowych'
  end
  object LUp_Types: TLookUp
    Caption = 'Typy grzejników podłogowych'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Grzejnik podłogowy'
      ''
      'GP'
      100
      True
      -1
      False)
  end
  object LUp_Location: TLookUp
    Caption = 'Położenie grzejnika'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Między kondygnacjami'
      ''
      'MK'
      0
      True
      -1
      False
      'Nad przejazdem'
      ''
      'NP'
      1
      True
      -1
      False
      'Na gruncie'
      ''
      'NG'
      2
      True
      -1
      False)
  end
  object LUp_CalcMethod: TLookUp
    Caption = 'Metoda obliczeń'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Metoda trapezów'
      ''
      ''
      0
      True
      -1
      False
      'EN 1264'
      'Metoda wg Normy Europejskiej EN 1264'
      ''
      1
      True
      -1
      False)
  end
  object LUp_ENRadiatorType: TLookUp
    Caption = 'Typ grzejnika'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'typ A'
      'Typ A. Rurki całkowicie lub częściowo znajdują się w jastrychu.'
      ''
      0
      True
      -1
      False
      'typ B'
      'Typ B. Rurki znajdują się w warstwie izolacji pod jastrychem.'
      ''
      1
      True
      -1
      False
      'typ C'
      'Typ C. Rurki całkowicie lub częściowo znajdują się w jastrychu pod warstwą rozdzielającą.'
      ''
      2
      True
      -1
      False
      'z el. powierzchn.'
      'System z elementami powierzchniowymi'
      ''
      3
      True
      -1
      False)
  end
  object LUp_RoomDescription: TLookUp
    Caption = 'Pomieszczenia'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Pokój'
      ''
      ''
      0
      True
      -1
      False
      'Salon'
      ''
      ''
      1
      True
      -1
      False
      'Sypialnia'
      ''
      ''
      2
      True
      -1
      False
      'Kuchnia'
      ''
      ''
      3
      True
      -1
      False
      'Łazienka'
      ''
      ''
      4
      True
      -1
      False
      'WC'
      ''
      ''
      5
      True
      -1
      False
      'Przedpokój'
      ''
      ''
      6
      True
      -1
      False
      'Klatka schodowa'
      ''
      ''
      7
      True
      -1
      False
      'Korytarz'
      ''
      ''
      8
      True
      -1
      False
      'Piwnica'
      ''
      ''
      9
      True
      -1
      False
      'Kotłownia'
      ''
      ''
      10
      True
      -1
      False
      'Węzeł'
      ''
      ''
      11
      True
      -1
      False
      'Suszarnia'
      ''
      ''
      12
      True
      -1
      False
      'Sklep'
      ''
      ''
      13
      True
      -1
      False
      'Magazyn'
      ''
      ''
      14
      True
      -1
      False
      'Biuro'
      ''
      ''
      15
      True
      -1
      False)
  end
  object R_CatItem: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = 'Symbol konstrukcji grzejnika podłogowego.'
      MaxLength = 20
      CharCase = ecUpperCase
      ValueProperty = 'DisplaySymbol'
    end
    object PF_Description: TPropertyStringField
      Caption = 'Opis'
      Required = False
      MaxLength = 40
      DisplayLength = 40
      ValueProperty = 'Description'
    end
    object PF_Producer: TPropertyStringField
      Caption = 'Producent'
      Required = False
      MaxLength = 20
      CharCase = ecUpperCase
      BtnStyle = btnsArrowDown
      ValueProperty = 'Producer'
    end
    object PF_Typ: TPropertyLookUpField
      Caption = 'Typ'
      LookUp = LUp_Types
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_CatSymbol: TPropertyStringField
      Caption = 'Numer katalogowy'
      Required = False
      MaxLength = 20
      ValueProperty = 'CatSymbol'
    end
    object PF_NeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      ValueProperty = 'NeedOrder'
    end
    object PF_Removed: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      ValueProperty = 'Removed'
    end
    object PF_Visible: TPropertyBooleanField
      Caption = 'Widoczna'
      ValueProperty = 'Visible'
    end
    object PF_Predefinied: TPropertyBooleanField
      Caption = 'Predefiniowana'
      ValueProperty = 'Predefinied'
    end
    object PF_PipeSymbol: TPropertyStringField
      Caption = 'Symbol rur'
      Hint = 'Symbol rur z katalogu rur.'
      MaxLength = 20
      CharCase = ecUpperCase
      ValueProperty = 'PipeSymbol'
      OnChange = PF_PipeSymbolChange
    end
    object PF_Location: TPropertyLookUpField
      Caption = 'Położenie'
      Hint = 'Położenie grzejnika podłogowego.'
      LookUp = LUp_Location
      ValueMode = vmItemId
      ValueProperty = 'Location'
      OnChange = PF_LocationChange
    end
    object PF_Bmin: TPropertyFloatField
      Caption = 'Bmin'
      Hint = 'Najmniejszy rozstaw rurek.'
      Units = 'm'
      NumFp = 3
      MinValue = 0.05
      MaxValue = 0.5
      Increment = 0.01
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'Bmin'
      FormulaProperty = 'ForBmin'
    end
    object PF_Bmax: TPropertyFloatField
      Caption = 'Bmax'
      Hint = 'Największy rozstaw rurek.'
      Units = 'm'
      NumFp = 3
      MinValue = 0.05
      MaxValue = 0.5
      Increment = 0.01
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'Bmax'
      FormulaProperty = 'ForBmax'
    end
    object PF_ENL: TPropertyFloatField
      Caption = 'Szerokość'
      Hint = 'Szerokość elementu rozprowadzającego ciepło.'
      Required = False
      Units = 'm'
      NumFp = 3
      MaxValue = 1
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'ENL'
      FormulaProperty = 'ForENL'
    end
    object PF_ENSWL: TPropertyFloatField
      Caption = 'Grubość'
      Hint = 'Grubość elementu rozprowadzającego ciepło.'
      Required = False
      Units = 'm'
      NumFp = 4
      MaxValue = 0.05
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'ENSWL'
      FormulaProperty = 'ForENSWL'
    end
    object PF_ENLambdaWL: TPropertyFloatField
      Caption = 'LambdaWL'
      Hint = 'Współczynnik przewodzenia ciepła elementu rozprowadzającego ciepło.'
      Required = False
      Units = 'W/mK'
      NumFp = 1
      MinValue = 1
      MaxValue = 300
      ValueProperty = 'ENLambdaWL'
      FormulaProperty = 'ForENLambdaWL'
    end
    object PF_Bstep: TPropertyFloatField
      Caption = 'Bskor'
      Hint = 'Skok rozstawu rurek.'
      Units = 'm'
      NumFp = 3
      MinValue = 0.005
      MaxValue = 0.2
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'Bstep'
      FormulaProperty = 'ForBstep'
    end
    object PF_Lmax: TPropertyFloatField
      Caption = 'Lmax'
      Hint = 'Największa długość wężownicy wraz z przyłączami.'
      Units = 'm'
      NumFp = 0
      DisplayLength = 8
      MinValue = 10
      MaxValue = 999
      Increment = 5
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'Lmax'
      FormulaProperty = 'ForLmax'
    end
    object PF_Dnmin: TPropertyIntegerField
      Caption = 'Dnmin'
      Hint = 'Najmniejsza średnica nominalna rurek.'
      Units = 'mm'
      MinValue = 1
      MaxValue = 100
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'DnMin'
      FormulaProperty = 'ForDnMin'
      BtnStyle = btnsArrowDown
      OnCheckText = PF_DnCheckText
      OnPullDown = PF_DnPullDown
    end
    object PF_Dnmax: TPropertyIntegerField
      Caption = 'Dnmax'
      Hint = 'Największa średnica nominalna rurek.'
      Units = 'mm'
      MinValue = 1
      MaxValue = 100
      Cat = DM_DataCommon.VarDim
      ValueProperty = 'DnMax'
      FormulaProperty = 'ForDnMax'
      BtnStyle = btnsArrowDown
      OnCheckText = PF_DnCheckText
      OnPullDown = PF_DnPullDown
    end
    object PF_HumCond: TPropertyLookUpField
      Caption = 'Warunki wilgotności'
      LookUp = DM_CatMat.HumCond
      ValueMode = vmItemId
      ValueProperty = 'HumCond'
      OnChange = PF_HumCondChange
    end
    object PF_CalcMethod: TPropertyLookUpField
      Caption = 'Metoda obliczeń'
      LookUp = LUp_CalcMethod
      ValueMode = vmItemId
      ValueProperty = 'CalcMethod'
      OnChange = PF_CalcMethodChange
    end
    object PF_ENRadiatorType: TPropertyLookUpField
      Caption = 'Typ grzejnika'
      LookUp = LUp_ENRadiatorType
      ValueMode = vmItemId
      ValueProperty = 'ENRadiatorType'
    end
  end
  object R_CalcData: TQVDBRecord
    object PF_RoomSymbol: TDataStringField
      Caption = 'Symbol pomieszczenia'
      Required = False
      MaxLength = 12
    end
    object PF_RoomDescription: TDataStringField
      Caption = 'Opis pomieszczenia'
      Required = False
      MaxLength = 40
      BtnStyle = btnsArrowDown
      LookUp = LUp_RoomDescription
    end
    object PF_Remarks: TDataStringField
      Caption = 'Uwagi'
      Required = False
      MaxLength = 40
    end
    object PF_Ts: TDataFloatField
      Caption = 'Temperatura zasilania  Tz'
      Hint = 'Temperatura wody zasilającej grzejnik.'
      Units = '°C'
      NumFp = 1
      MinValue = 25
      MaxValue = 60
      Value = 45
      FormulaEnabled = True
      Cat = DM_DataCommon.VarTemp
    end
    object PF_dT: TDataFloatField
      Caption = 'Ochłodzenie wody dT'
      Hint = 'Różnica temperatur wody zasilającej i powrotnej.'
      Units = 'K'
      NumFp = 1
      MinValue = 2
      MaxValue = 20
      Value = 10
      FormulaEnabled = True
      Cat = DM_DataCommon.VarTemp
    end
    object PF_TiTop: TDataFloatField
      Caption = 'Temp. nad grzejnikiem tig'
      Hint = 'Temperatura w pomieszczeniu nad grzejnikiem.'
      Units = '°C'
      NumFp = 1
      MinValue = -50
      MaxValue = 50
      Value = 20
      FormulaEnabled = True
      Cat = DM_DataCommon.VarTemp
      BtnStyle = btnsArrowDown
      OnPullDown = PF_TiPullDown
    end
    object PF_Tibottom: TDataFloatField
      Caption = 'Temp. pod grzejnikiem tid'
      Hint = 'Temperatura pod grzejnikiem.'
      Units = '°C'
      NumFp = 1
      MinValue = -50
      MaxValue = 50
      Value = 20
      FormulaEnabled = True
      Cat = DM_DataCommon.VarTemp
      BtnStyle = btnsArrowDown
      OnPullDown = PF_TiPullDown
    end
    object PF_Dn: TDataIntegerField
      Caption = 'Średnica nom. rurek dn'
      Hint = 'Średnica nominalna rurek.'
      Required = False
      Units = 'mm'
      MinValue = 4
      MaxValue = 1000
      FormulaEnabled = True
      Cat = DM_DataCommon.VarDim
      BtnStyle = btnsArrowDown
      OnCheckText = PF_DnCheckText
      OnPullDown = PF_DnPullDown
    end
    object PF_B: TDataFloatField
      Caption = 'Rozstaw rurek b'
      Hint = 'Rozstaw rurek w strefie podstawowej.'
      Units = 'm'
      NumFp = 3
      MinValue = 0.02
      MaxValue = 1
      Value = 0.15
      FormulaEnabled = True
      Cat = DM_DataCommon.VarDim
    end
    object PF_Qo: TDataFloatField
      Caption = 'Moc cieplna Qo'
      Hint = 'Moc cieplna strefy podstawowej.'
      Required = False
      Units = 'W'
      NumFp = 0
      DisplayLength = 8
      MinValue = 4
      MaxValue = 9000
      Value = 1000
      FormulaEnabled = True
      Cat = DM_DataCommon.VarQpower
    end
    object PF_F: TDataFloatField
      Caption = 'Powierzchnia grzejnika F'
      Hint = 'Powierzchnia strefy podstawowej.'
      Required = False
      Units = 'm²'
      NumFp = 2
      MinValue = 0.5
      MaxValue = 100
      FormulaEnabled = True
      Cat = DM_DataCommon.VarDim
    end
    object PF_L: TDataFloatField
      Caption = 'Długość przewodu L'
      Hint = 'Długość przewodu w strefie podstawowej.'
      Required = False
      Units = 'm'
      NumFp = 1
      MinValue = 1
      MaxValue = 1000
      FormulaEnabled = True
      Cat = DM_DataCommon.VarDim
    end
    object PF_Lcon: TDataFloatField
      Caption = 'Długość przyłącza Lp'
      Hint = 'Długość przyłącza.'
      Required = False
      Units = 'm'
      NumFp = 1
      MinValue = 0
      MaxValue = 100
      FormulaEnabled = True
      Cat = DM_DataCommon.VarDim
    end
    object PF_BorderZone: TDataBooleanField
      Caption = 'Strefa brzegowa'
      Value = True
      OnChange = PF_BorderZoneChange
    end
    object PF_Bb: TDataFloatField
      Caption = 'Rozstaw rurek bb'
      Hint = 'Rozstaw rurek w strefie brzegowej.'
      Units = 'm'
      NumFp = 3
      MinValue = 0.02
      MaxValue = 1
      Value = 0.1
      FormulaEnabled = True
      Cat = DM_DataCommon.VarDim
    end
    object PF_Qob: TDataFloatField
      Caption = 'Moc cieplna Qob'
      Hint = 'Moc cieplna strefy brzegowej.'
      Required = False
      Units = 'W'
      NumFp = 0
      DisplayLength = 8
      MinValue = 4
      MaxValue = 9000
      Value = 200
      FormulaEnabled = True
      Cat = DM_DataCommon.VarQpower
    end
    object PF_Fb: TDataFloatField
      Caption = 'Powierzchnia Fb'
      Hint = 'Powierzchnia strefy brzegowej.'
      Required = False
      Units = 'm²'
      NumFp = 2
      MinValue = 0.5
      MaxValue = 100
      FormulaEnabled = True
      Cat = DM_DataCommon.VarDim
    end
    object PF_Lb: TDataFloatField
      Caption = 'Długość przewodu Lb'
      Hint = 'Długość przewodu w strefie brzegowej.'
      Required = False
      Units = 'm'
      NumFp = 1
      MinValue = 1
      MaxValue = 1000
      FormulaEnabled = True
      Cat = DM_DataCommon.VarDim
    end
  end
  object R_CalcRes: TQVDBRecord
    object PF_RTop: TPropertyFloatField
      Caption = 'Rg'
      Hint = 'Opór cieplny warstw nad rurkami.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'm²K/W'
      NumFp = 3
      ValueProperty = 'RTop'
    end
    object PF_RBottom: TPropertyFloatField
      Caption = 'Rd'
      Hint = 'Opór cieplny warstw pod rurkami.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'm²K/W'
      NumFp = 3
      ValueProperty = 'RBottom'
    end
    object PF_Qtop: TDataFloatField
      Caption = 'qg'
      Hint = 'Gęstość strumienia ciepła w górę.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'W/m²'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Qbottom: TDataFloatField
      Caption = 'qd'
      Hint = 'Gęstość strumienia ciepła w dół.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'W/m²'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Alfatop: TDataFloatField
      Caption = 'Alfag'
      Hint = 'Współczynnik przejmowania ciepła podłogi.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'W/(m²K)'
      NumFp = 2
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Alfabottom: TDataFloatField
      Caption = 'Alfad'
      Hint = 'Współczynnik przejmowania ciepła sufitu poniżej.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'W/(m²K)'
      NumFp = 2
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Ttop: TDataFloatField
      Caption = 'tpodł'
      Hint = 'Temperatura powierzchni podłogi.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = '°C'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Tbottom: TDataFloatField
      Caption = 'tsuf'
      Hint = 'Temperatura powierzchni sufitu poniżej.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = '°C'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Qtopb: TDataFloatField
      Caption = 'qgb'
      Hint = 'Gęstość strumienia ciepła w górę w strefie brzegowej.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'W/m²'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Qbottomb: TDataFloatField
      Caption = 'qdb'
      Hint = 'Gęstość strumienia ciepła w dół w strefie brzegowej.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'W/m²'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Ttopb: TDataFloatField
      Caption = 'tpodłb'
      Hint = 'Temperatura powierzchni podłogi w strefie brzegowej.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = '°C'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Tbottomb: TDataFloatField
      Caption = 'tsufb'
      Hint = 'Temperatura powierzchni sufitu w strefie brzegowej.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = '°C'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Fc: TDataFloatField
      Caption = 'Łączna powierzchnia Fc'
      Hint = 'Łączna powierzchnia grzejnika.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'm²'
      NumFp = 2
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Lc: TDataFloatField
      Caption = 'Łączna długość Lc'
      Hint = 'Łączna długość przewodu wraz z przyłączem.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'm'
      NumFp = 1
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_Qoc: TDataFloatField
      Caption = 'Łączna moc Qoc'
      Hint = 'Łączna moc cieplna grzejnika.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'W'
      NumFp = 0
      DisplayLength = 8
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_G: TDataFloatField
      Caption = 'Strumień wody G'
      Hint = 'Strumień masy wody.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'kg/s'
      NumFp = 4
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
    object PF_dP: TDataFloatField
      Caption = 'Opór hydrauliczny dP'
      Hint = 'Opór hydrauliczny grzejnika.'
      Required = False
      ReadOnly = True
      BackGroundColor = 16711634
      Units = 'Pa'
      NumFp = 0
      DisplayLength = 8
      MinValue = -10000000000.0
      MaxValue = 10000000000.0
    end
  end
  object TD_MatLayersTop: TDBTabData
    QVDBRecord = DM_CatMat.R_MatLayer
  end
  object TD_MatLayersBottom: TDBTabData
    QVDBRecord = DM_CatMat.R_MatLayer
  end
  object TD_Print: TTabData
    HeaderLines.Strings = (
      '                                                                           ')
    TabTitle = 'Wyniki obliczeń grzejnika podłogowego'
  end
end
