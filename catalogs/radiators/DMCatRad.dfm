object DM_CatRad: TDM_CatRad
  OldCreateOrder = False
  Left = 300
  Top = 200
  Height = 400
  Width = 600
  object Glyphs: TImageList
  end
  object LUp_Types: TLookUp
    Caption = 'Typy grzejników'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Inny'
      ''
      ''
      0
      True
      -1
      False
      'Grzejnik członowy'
      ''
      ''
      1
      True
      -1
      False
      'Grzejnik płytowy'
      ''
      ''
      2
      True
      -1
      False
      'Grzejnik płytowy VK'
      ''
      ''
      3
      True
      -1
      False
      'Grzejnik konwektorowy'
      ''
      ''
      4
      True
      -1
      False
      'Grzejnik konwektorowy VK'
      ''
      ''
      5
      True
      -1
      False
      'Grzejnik łazienkowy'
      ''
      ''
      6
      True
      -1
      False
      'Grzejnik płytowy VK z zaworem na dole'
      ''
      ''
      19
      True
      -1
      False
      'Grzejnik konwektorowy VK z zaworem na dole'
      ''
      ''
      20
      True
      -1
      False
      'Grzejnik łazienkowy VK z zaworem na dole'
      ''
      ''
      21
      True
      -1
      False
      'Grzejnik członowy VK'
      ''
      ''
      23
      True
      -1
      False
      'Grzejnik członowy VK z zaworem na dole'
      ''
      ''
      24
      True
      -1
      False
      'Rura ożebrowana pojedyncza'
      ''
      ''
      7
      True
      -1
      False
      'Rura ożebrowana podwójna'
      ''
      ''
      8
      True
      -1
      False
      'Rura ożebrowana potrójna'
      ''
      ''
      9
      True
      -1
      False
      'Rura ożebrowana poczwórna'
      ''
      ''
      10
      True
      -1
      False
      'Rura gładka pozioma pojedyncza'
      ''
      ''
      11
      True
      -1
      False
      'Rura gładka pozioma podwójna'
      ''
      ''
      12
      True
      -1
      False
      'Rura gładka pozioma potrójna'
      ''
      ''
      13
      True
      -1
      False
      'Rura gładka pozioma poczwórna'
      ''
      ''
      14
      True
      -1
      False
      'Ściana grzejna'
      ''
      ''
      22
      True
      -1
      False
      'Rura gładka pionowa pojedyncza'
      ''
      ''
      15
      True
      -1
      False
      'Rura gładka pionowa podwójna'
      ''
      ''
      16
      True
      -1
      False
      'Rura gładka pionowa potrójna'
      ''
      ''
      17
      True
      -1
      False
      'Rura gładka pionowa poczwórna'
      ''
      ''
      18
      True
      -1
      False)
  end
  object LUp_ConnTypes: TLookUp
    Caption = 'Warianty podłączenia'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'GDJ'
      ''
      'GDJ'
      0
      True
      -1
      False
      'GDD'
      ''
      'GDD'
      1
      True
      -1
      False
      'DGJ'
      ''
      'DGJ'
      2
      True
      -1
      False
      'DGD'
      ''
      'DGD'
      3
      True
      -1
      False
      'GGD'
      ''
      'GGD'
      4
      True
      -1
      False
      'DDD'
      ''
      'DDD'
      5
      True
      -1
      False
      'DDL'
      ''
      'DDL'
      6
      True
      -1
      False
      'DDP'
      ''
      'DDP'
      7
      True
      -1
      False
      'DDS'
      ''
      'DDS'
      8
      True
      -1
      False
      'DDV'
      ''
      'DDV'
      9
      True
      -1
      False
      'GGV'
      ''
      'GGV'
      10
      True
      -1
      False
      'GDK'
      ''
      'GDK'
      11
      True
      -1
      False
      'DGK'
      ''
      'DGK'
      12
      True
      -1
      False
      'GDV'
      ''
      'GDV'
      13
      True
      -1
      False
      'DGV'
      ''
      'DGV'
      14
      True
      -1
      False)
  end
  object LUp_Beta2: TLookUp
    Caption = 'Umieszczenie grzejnika'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Przy ścianie zewnętrznej'
      'Grzejnik ustawiony przy ścianie zewnętrznej (współczynnik 1,00).'
      '1.00'
      0
      True
      -1
      False
      'Przy ścianie wewnętrznej'
      'Grzejnik ustawiony przy ścianie wewnętrznej (współczynnik 1,10).'
      '1.10'
      1
      True
      -1
      False
      'Pod stropem'
      'Grzejnik zawieszony pod stropem (współczynnik 1,10).'
      '1.10'
      2
      True
      -1
      False)
  end
  object LUp_Lmax: TNumLookUp
    MinValue = 0.1
    MaxValue = 10
    Increment = 0.1
    NumFp = 2
    CaptionMask = '%S m'
    HintMask = 'Masymalna długość %S m.'
  end
  object LUp_Qpr: TNumLookUp
    MinValue = 5
    MaxValue = 100
    Increment = 5
    CaptionMask = '%S %%'
    HintMask = 'Udział mocy grzejnika %S %%'
  end
  object LUp_Plytowe: TSubLookUp
    LookUp = LUp_Types
  end
  object LUp_PlytoweVK: TSubLookUp
    LookUp = LUp_Types
  end
  object LUp_Konwektorowe: TSubLookUp
    LookUp = LUp_Types
  end
  object LUp_KonwektoroweVK: TSubLookUp
    LookUp = LUp_Types
  end
  object LUp_Czlonowe: TSubLookUp
    LookUp = LUp_Types
  end
  object LUp_Lazienkowe: TSubLookUp
    LookUp = LUp_Types
  end
  object LUp_RuryH: TSubLookUp
    LookUp = LUp_Types
  end
  object LUp_RuryOzebrH: TSubLookUp
    LookUp = LUp_Types
  end
  object LUp_Scienne: TSubLookUp
    LookUp = LUp_Types
  end
  object CatDlg: TCatDlg
    ListCaption = 'Symbole grzejników'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object IndCatDlg: TCatDlg
    ListCaption = 'Symbole grzejników'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatDztDlg: TCatDlg
    ListCaption = 'Symbole zaworów'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object IndCatDztDlg: TCatDlg
    ListCaption = 'Symbole zaworów'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatManDlg: TCatManagerDlg
    SourCaption = 'Dostępne grzejniki'
    DesCaption = 'Wybrane grzejniki'
    SelNoLimit = 48
  end
  object IndCatManDlg: TCatManagerDlg
    SourCaption = 'Dostępne grzejniki'
    DesCaption = 'Wybrane grzejniki'
    SelNoLimit = 48
  end
  object CatDztManDlg: TCatManagerDlg
    SourCaption = 'Dostępne zawory'
    DesCaption = 'Wybrane zawory'
    SelNoLimit = 48
  end
  object IndCatDztManDlg: TCatManagerDlg
    SourCaption = 'Dostępne zawory'
    DesCaption = 'Wybrane zawory'
    SelNoLimit = 48
  end
  object Cat: TCat
    Caption = 'Katalog grzejników'
    ImageIndex = 0
    TabImageIndex = 0
    ItemsTypeLookUp = LUp_Types
    DefaultExt = '.rad'
    Filter = 'Wszystkie pliki (*.*)|*.*|Grzejniki (*.rad)|*.rad|Grzejniki 16 (*.gr#)|*.gr#'
    FilterIndex = 2
    OpenTitle = 'Otwórz grzejniki'
    StoreTitle = 'Zachowaj grzejniki'
    EditCatDlg = CatDlg
    ViewCatDlg = CatDlg
    SelectCatDlg = CatDlg
    CatManagerDlg = CatManDlg
  end
  object IndCat: TIndCat
    Caption = 'Katalog grzejników'
    ImageIndex = 0
    TabImageIndex = 0
    ItemsTypeLookUp = LUp_Types
    ViewCatDlg = IndCatDlg
    SelectCatDlg = IndCatDlg
    CatManagerDlg = IndCatManDlg
  end
  object TempCat: TCat
    Caption = 'Katalog grzejników'
    ImageIndex = 0
    ItemsTypeLookUp = LUp_Types
  end
  object CatDzt: TCat
    Caption = 'Katalog zaworów wbudowanych w grzejnikach'
    DefaultExt = '.dztrad'
    Filter = 'Wszystkie pliki (*.*)|*.*|Zawory grzejnikowe (*.dztrad)|*.dztrad|Zawory grzejnikowe 16 (*.dz#)|*.dz#'
    FilterIndex = 2
    OpenTitle = 'Otwórz zawory grzejnikowe'
    StoreTitle = 'Zachowaj zawory grzejnikowe'
    EditCatDlg = CatDztDlg
    ViewCatDlg = CatDztDlg
    SelectCatDlg = CatDztDlg
    CatManagerDlg = CatDztManDlg
  end
  object IndCatDzt: TIndCat
    Caption = 'Katalog zaworów wbudowanych w grzejnikach'
    ViewCatDlg = IndCatDztDlg
    SelectCatDlg = IndCatDztDlg
    CatManagerDlg = IndCatDztManDlg
  end
  object TempCatDzt: TCat
    Caption = 'Katalog zaworów wbudowanych w grzejnikach'
  end
  object IndCatDoc: TIndCat
    Caption = 'Dokumentacja grzejników'
  end
  object TempCatDoc: TCat
    Caption = 'Dokumentacja grzejników'
  end
  object IndCatDztDoc: TIndCat
    Caption = 'Dokumentacja zaworów grzejnikowych'
  end
  object TempCatDztDoc: TCat
    Caption = 'Dokumentacja zaworów grzejnikowych'
  end
  object LookUp: TCatLookUp
    Cat = Cat
  end
  object LUp_All: TCatLookUp
    Cat = IndCat
  end
  object LUp_NL: TLookUp
    Columns = 0
    AddEditItem = False
  end
  object CLUp_Plytowe: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_Plytowe
  end
  object CLUp_PlytoweVK: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_PlytoweVK
  end
  object CLUp_Konwektorowe: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_Konwektorowe
  end
  object CLUp_KonwektoroweVK: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_KonwektoroweVK
  end
  object CLUp_Czlonowe: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_Czlonowe
  end
  object CLUp_Lazienkowe: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_Lazienkowe
  end
  object CLUp_RuryH: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_RuryH
  end
  object CLUp_RuryOzebrH: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_RuryOzebrH
  end
  object CLUp_Scienne: TCatLookUp
    Cat = IndCat
    SubLookUp = LUp_Scienne
  end
  object R_CatRadItem: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = 'Symbol grzejnika.'
      MaxLength = 20
      CharCase = ecUpperCase
      TabDisplayLength = 20
      ValueProperty = 'DisplaySymbol'
    end
    object PF_Producer: TPropertyStringField
      Caption = 'Producent'
      Required = False
      MaxLength = 15
      CharCase = ecUpperCase
      BtnStyle = btnsArrowDown
      ValueProperty = 'Producer'
    end
    object PF_Description: TPropertyStringField
      Caption = 'Opis'
      Required = False
      MaxLength = 1024
      TabDisplayLength = 40
      ValueProperty = 'Description'
    end
    object PF_Typ: TPropertyLookUpField
      Caption = 'Typ'
      Hint = 'Typ grzejnika.'
      LookUp = LUp_Types
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_prPrefL: TPropertyBooleanField
      Caption = 'Dobór długości'
      Required = False
      ValueProperty = 'prPrefL'
    end
    object PF_C1: TPropertyFloatField
      Caption = 'C1'
      Required = False
      NumFp = 6
      MinValue = 0.1
      MaxValue = 50
      ValueProperty = 'C1'
    end
    object PF_C2: TPropertyFloatField
      Caption = 'C2'
      Required = False
      NumFp = 6
      MinValue = 0.7
      MaxValue = 1.2
      ValueProperty = 'C2'
    end
    object PF_NC: TPropertyFloatField
      Caption = 'n'
      Hint = 'Współczynnik charakterystyki cieplnej grzejnika (n = 1+m).'
      Required = False
      NumFp = 6
      MinValue = 1
      MaxValue = 1.5
      ValueProperty = 'NC'
    end
    object PF_A0: TPropertyFloatField
      Caption = 'A0'
      Required = False
      NumFp = 6
      MinValue = -0.1
      MaxValue = 0.1
      ValueProperty = 'A0'
    end
    object PF_A1: TPropertyFloatField
      Caption = 'A1'
      Required = False
      NumFp = 6
      ValueProperty = 'A1'
    end
    object PF_Qo: TCalculatedField
      Caption = 'Qo'
      Hint = 'Moc cieplna grzejnika o liczbie elementów Nel w warunkach obliczeniowych.'
      Required = False
      Units = 'W'
      NumFp = 1
    end
    object PF_H: TPropertyFloatField
      Caption = 'H'
      Required = False
      Units = 'm'
      NumFp = 3
      MinValue = 0.05
      MaxValue = 10
      ValueProperty = 'H'
    end
    object PF_H0: TPropertyFloatField
      Caption = 'H0'
      Required = False
      Units = 'm'
      NumFp = 3
      MinValue = 0
      MaxValue = 10
      ValueProperty = 'H0'
    end
    object PF_Hel: TPropertyFloatField
      Caption = 'Hel'
      Required = False
      Units = 'm'
      NumFp = 3
      MinValue = 0
      MaxValue = 10
      ValueProperty = 'Hel'
    end
    object PF_G0: TPropertyFloatField
      Caption = 'G0'
      Required = False
      Units = 'm'
      NumFp = 3
      MinValue = 0.01
      MaxValue = 0.5
      ValueProperty = 'G0'
    end
    object PF_Gel: TPropertyFloatField
      Caption = 'Gel'
      Required = False
      Units = 'm'
      NumFp = 3
      MinValue = 0
      MaxValue = 0.5
      ValueProperty = 'Gel'
    end
    object PF_L0: TPropertyFloatField
      Caption = 'L0'
      Required = False
      Units = 'm'
      NumFp = 3
      MinValue = -100
      MaxValue = 100
      ValueProperty = 'L0'
    end
    object PF_Lel: TPropertyFloatField
      Caption = 'Lel'
      Required = False
      Units = 'm'
      NumFp = 3
      MinValue = 0.001
      MaxValue = 10
      ValueProperty = 'Lel'
    end
    object PF_F0: TPropertyFloatField
      Caption = 'F0'
      Required = False
      Units = 'm2'
      NumFp = 3
      MinValue = -100
      MaxValue = 100
      ValueProperty = 'F0'
    end
    object PF_Fel: TPropertyFloatField
      Caption = 'Fel'
      Required = False
      Units = 'm2'
      NumFp = 3
      MinValue = 0.001
      MaxValue = 100
      ValueProperty = 'Fel'
    end
    object PF_V0L: TPropertyFloatField
      Caption = 'V0'
      Required = False
      Units = 'l'
      NumFp = 3
      MinValue = -100
      MaxValue = 100
      ValueProperty = 'V0L'
    end
    object PF_VelL: TPropertyFloatField
      Caption = 'Vel'
      Required = False
      Units = 'l'
      NumFp = 3
      MinValue = 0.01
      MaxValue = 100
      ValueProperty = 'VelL'
    end
    object PF_M0: TPropertyFloatField
      Caption = 'M0'
      Required = False
      Units = 'kg'
      NumFp = 2
      MinValue = -300
      MaxValue = 100
      ValueProperty = 'M0'
    end
    object PF_Mel: TPropertyFloatField
      Caption = 'Mel'
      Required = False
      Units = 'kg'
      NumFp = 2
      MinValue = 0
      MaxValue = 200
      ValueProperty = 'Mel'
    end
    object PF_DztSymbol: TPropertyStringField
      Caption = 'Zawór'
      Required = False
      MaxLength = 15
      CharCase = ecUpperCase
      ValueProperty = 'DztSymbol'
    end
    object PF_CatSymbolTemplate: TPropertyStringField
      Caption = 'Wzorzec numeru katalogowego'
      Required = False
      MaxLength = 30
      ValueProperty = 'CatSymbolTemplate'
    end
    object PF_NItems: TPropertyStringField
      Caption = 'Wielkości'
      Required = False
      MaxLength = 2048
      ValueProperty = 'NItems'
    end
    object PF_BoItems: TPropertyStringField
      Caption = 'b0'
      Required = False
      MaxLength = 512
      ValueProperty = 'BoItems'
    end
    object PF_B1Items: TPropertyStringField
      Caption = 'b1'
      Required = False
      MaxLength = 512
      ValueProperty = 'B1Items'
    end
    object PF_Beta3Items: TPropertyStringField
      Caption = 'Beta3'
      Required = False
      MaxLength = 512
      ValueProperty = 'Beta3Items'
    end
    object PF_KvCorItems: TPropertyStringField
      Caption = 'KvCor'
      Required = False
      MaxLength = 512
      ValueProperty = 'KvCorItems'
    end
    object PF_prKvPerItem: TPropertyBooleanField
      Caption = 'Kv na element'
      Required = False
      ValueProperty = 'prKvPerItem'
    end
    object PF_NeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_Removed: TPropertyBooleanField
      Caption = 'Wycofany z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_Visible: TPropertyBooleanField
      Caption = 'Widoczny'
      Required = False
      ValueProperty = 'Visible'
    end
    object PF_DocItem: TEventStringField
      Caption = 'Dokumentacja'
      Required = False
    end
  end
  object R_CatRadOptions: TQVDBRecord
    object PF_Tz: TDataFloatField
      Caption = 'Tz'
      Hint = 'Temperatura zasilania.'
      Units = '°C'
      NumFp = 1
      MinValue = 25
      MaxValue = 150
      Value = 75
    end
    object PF_Tp: TDataFloatField
      Caption = 'Tp'
      Hint = 'Temperatura powrotu.'
      Units = '°C'
      NumFp = 1
      MinValue = 25
      MaxValue = 150
      Value = 65
    end
    object PF_Ti: TDataFloatField
      Caption = 'Ti'
      Hint = 'Temperatura w pomieszczeniu.'
      Units = '°C'
      NumFp = 1
      MinValue = 5
      MaxValue = 30
      Value = 20
    end
    object PF_N: TDataIntegerField
      Caption = 'Nel'
      Hint = 'Nel.'
      MinValue = 1
      MaxValue = 1000
      Value = 10
    end
    object PF_EditNelInTab: TDataBooleanField
      Caption = 'Edycja wielkości w tabeli'
      Value = True
    end
  end
  object R_SeriesCatRadItem: TQVDBRecord
    object PF_SeriesSymbol: TPropertyStringField
      Caption = 'Symbol'
      Required = False
      ReadOnly = True
      MaxLength = 20
      ValueProperty = 'DisplaySymbol'
    end
    object PF_SeriesDescription: TPropertyStringField
      Caption = 'Opis'
      Required = False
      ReadOnly = True
      MaxLength = 1024
      ValueProperty = 'Description'
    end
    object PF_SeriesProducer: TPropertyStringField
      Caption = 'Producent'
      Required = False
      ReadOnly = True
      MaxLength = 15
      ValueProperty = 'Producer'
    end
    object PF_SeriesTyp: TPropertyLookUpField
      Caption = 'Typ'
      Required = False
      ReadOnly = True
      LookUp = LUp_Types
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_SeriesRemoved: TPropertyBooleanField
      Caption = 'Wycofany z produkcji'
      Required = False
      ReadOnly = True
      ValueProperty = 'Removed'
    end
    object PF_SeriesNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ReadOnly = True
      ValueProperty = 'NeedOrder'
    end
    object PF_SeriesVisible: TPropertyBooleanField
      Caption = 'Widoczny'
      Required = False
      ReadOnly = True
      ValueProperty = 'Visible'
    end
  end
  object R_Series: TQVDBRecord
    object PF_SeriesItemSymbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = 'Symbol grzejnika należącego do typoszeregu.'
      MaxLength = 20
      CharCase = ecUpperCase
      TabDisplayLength = 20
      Cat = Cat
      ValueProperty = 'Symbol'
    end
  end
  object R_RadKvDnItem: TQVDBRecord
    object PF_Dn: TEventStringField
      Caption = 'DN'
      Required = False
      ReadOnly = True
      TabDisplayLength = 3
    end
    object PF_Bo: TPropertyFloatField
      Caption = 'b0'
      Required = False
      NumFp = 5
      MinValue = 0
      MaxValue = 20
      TabDisplayLength = 10
      ValueProperty = 'B0'
    end
    object PF_B1: TPropertyFloatField
      Caption = 'b1'
      Required = False
      NumFp = 5
      MinValue = -10
      MaxValue = 10
      TabDisplayLength = 10
      ValueProperty = 'B1'
    end
  end
  object R_RadConnItem: TQVDBRecord
    object PF_ConVariant: TEventLookUpField
      Caption = 'Wariant'
      Required = False
      ReadOnly = True
      LookUp = LUp_ConnTypes
      ValueMode = vmItemId
      TabDisplayLength = 7
    end
    object PF_Beta3: TPropertyFloatField
      Caption = 'Beta3'
      Required = False
      NumFp = 3
      MinValue = 1
      MaxValue = 100
      TabDisplayLength = 8
      ValueProperty = 'Beta3'
    end
    object PF_KvCor: TPropertyFloatField
      Caption = 'KvCor'
      Required = False
      NumFp = 3
      MinValue = 0
      MaxValue = 2
      TabDisplayLength = 8
      ValueProperty = 'KvCor'
    end
  end
  object R_RadNItem: TQVDBRecord
    object PF_Nel: TPropertyIntegerField
      Caption = 'Nel'
      Hint = 'Liczba elementów grzejnika.'
      MinValue = 1
      MaxValue = 1000
      TabDisplayLength = 5
      ValueProperty = 'Nel'
    end
    object PF_Lall: TCalculatedField
      Caption = 'L'
      Required = False
      Units = 'm'
      NumFp = 3
      TabDisplayLength = 7
    end
    object PF_Hall: TCalculatedField
      Caption = 'H'
      Required = False
      Units = 'm'
      NumFp = 3
      TabDisplayLength = 7
    end
    object PF_Gall: TCalculatedField
      Caption = 'G'
      Required = False
      Units = 'm'
      NumFp = 3
      TabDisplayLength = 7
    end
    object PF_NSymbol: TPropertyStringField
      Caption = 'Symbol'
      Required = False
      MaxLength = 20
      TabDisplayLength = 12
      ValueProperty = 'Symbol'
    end
    object PF_NQo: TCalculatedField
      Caption = 'Qo'
      Required = False
      Units = 'W'
      NumFp = 1
      TabDisplayLength = 8
    end
    object PF_NCatSymbol: TPropertyStringField
      Caption = 'Numer katalogowy'
      Required = False
      MaxLength = 40
      TabDisplayLength = 20
      ValueProperty = 'CatSymbol'
    end
    object PF_NDztInSeriesIndex: TPropertyByteField
      Caption = 'Nr zaworu'
      Required = False
      TabDisplayLength = 9
      ValueProperty = 'DztInSeriesIndex'
    end
    object PF_NPrice: TPropertyFloatField
      Caption = 'Cena'
      Required = False
      NumFp = 2
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Price'
    end
    object PF_NNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_NRemoved: TPropertyBooleanField
      Caption = 'Wycofany'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_NotRecommend: TPropertyBooleanField
      Caption = 'Niezalecany'
      Required = False
      ValueProperty = 'NotRecommend'
    end
  end
  object TD_Series: TDBTabData
    QVDBRecord = R_Series
  end
  object TD_CatRadItems: TDBTabData
    QVDBRecord = R_CatRadItem
  end
  object TD_RadKvDnItems: TDBTabData
    QVDBRecord = R_RadKvDnItem
  end
  object TD_RadConnItems: TDBTabData
    QVDBRecord = R_RadConnItem
  end
  object TD_RadNItems: TDBTabData
    QVDBRecord = R_RadNItem
  end
end
