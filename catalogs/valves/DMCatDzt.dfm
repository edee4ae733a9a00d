object DM_CatDzt: TDM_CatDzt
  OldCreateOrder = False
  Left = 300
  Top = 200
  Height = 400
  Width = 600
  object Glyphs: TImageList
  end
  object LUp_Types: TLookUp
    Caption = 'Typy armatury'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      ''
      ''
      ''
      -2147483647
      True
      -1
      False
      'Inny'
      ''
      'INNY'
      0
      True
      -1
      False
      'Stabilizator różnicy ciśnienia'
      ''
      'REGDP'
      7
      True
      -1
      False
      'Stabilizator różnicy ciśnienia kątowy'
      ''
      'REGDPK'
      8
      True
      -1
      False
      'Regulator przepływu'
      ''
      'REGQ'
      9
      True
      -1
      False
      'Regulator przepływu kątowy'
      ''
      'REGQK'
      10
      True
      -1
      False
      'Zawór termostatyczny'
      ''
      'ZAWTERM'
      117
      True
      -1
      False
      'Zawór grzejnikowy'
      ''
      'ZAWGRZ'
      15
      True
      -1
      False
      'Zawór grzejnikowy powrotny'
      ''
      'ZAWGRZP'
      16
      True
      -1
      False
      'Zawór termostatyczny zespolony'
      ''
      'ZAWTZESP'
      17
      True
      -1
      False
      'Zawór grzejnikowy zespolony'
      ''
      'ZAWGZESP'
      18
      True
      -1
      False
      'Odmulacz'
      ''
      'DMUL'
      20
      True
      -1
      False
      'Zawór zespolony do grzejnika zasilanego od dołu'
      ''
      'ZAWZESPD'
      40
      True
      -1
      False
      'Dysza termostatyczna grzejnika, podłączenie boczne'
      ''
      'DYSGTERB'
      41
      True
      -1
      False
      'Dysza termostatyczna grzejnika, podłączenie dolne'
      ''
      'DYSGTERD'
      42
      True
      -1
      False
      'Zawór grzejnikowy VK'
      ''
      'ZAWGVK'
      43
      True
      -1
      False
      'Zawór wrzecionowy'
      ''
      'ZAWWRZO'
      53
      True
      -1
      False
      'Śrubunek grzejnikowy prosty'
      ''
      'SRUBGP'
      54
      True
      -1
      False
      'Śrubunek grzejnikowy kątowy'
      ''
      'SRUBGK'
      55
      True
      -1
      False
      'Zawór regulacyjny czterodrogowy z siłownikiem elektrycznym'
      ''
      'ZREGE4DS'
      58
      True
      -1
      False
      'Zawór regulacyjny trójdrogowy z siłownikiem elektrycznym, kątowy'
      ''
      'ZREG3DSK'
      59
      True
      -1
      False
      'Zawór termostatyczny jednorurowy'
      ''
      'ZAWTER1'
      62
      True
      -1
      False
      'Zawór grzejnikowy jednorurowy'
      ''
      'ZAWGRZ1'
      63
      True
      -1
      False
      'Zawór grzejnikowy zespolony jednorurowy'
      ''
      'ZAWGZESP1'
      64
      True
      -1
      False
      'Zawór termostatyczny zespolony jednorurowy'
      ''
      'ZAWTZESP1'
      65
      True
      -1
      False
      'Zawór grzejnikowy zespolony jednorurowy z sondą'
      ''
      'ZAWGZESP1'
      66
      True
      -1
      False
      'Zawór zespolony jednorurowy do grzejnika zasilanego od dołu'
      ''
      'ZAWZESPD1'
      67
      True
      -1
      False
      'Dysza termostatyczna grzejnika jednorurowa, podłączenie boczne'
      ''
      'DYSGTERB1'
      68
      True
      -1
      False
      'Dysza termostatyczna grzejnika jednorurowa, podłączenie dolne'
      ''
      'DYSGTERD1'
      69
      True
      -1
      False
      'Zawór grzejnikowy VK jednorurowy'
      ''
      'ZAWGVK1'
      70
      True
      -1
      False
      'Zawór termostayczny wbudowany w grzejniku'
      ''
      'ZTGRZVK'
      119
      True
      -1
      False
      'Zawór termostatyczny jednorurowy wbudowany w grzejnik, podłączenie boczne'
      ''
      'ZT1WGRZB'
      83
      True
      -1
      False
      'Zawór termostatyczny jednorurowy wbudowany w grzejnik, podłączenie dolne'
      ''
      'ZT1WGRZD'
      84
      True
      -1
      False
      'Rozdzielacz grzejnikowy z rurką miedzianą'
      ''
      'ROZDZGRZCU'
      80
      True
      -1
      False
      'Rozdzielacz grzejnikowy'
      ''
      'ROZDZGRZ'
      81
      True
      -1
      False
      'Podejście mijankowe z rurką miedzianą'
      ''
      'PODMIJCU'
      82
      True
      -1
      False
      'Zawór trójdrogowy jednorurowy'
      ''
      'ZAWT3D1'
      71
      True
      -1
      False
      'Mieszanie pompowe'
      ''
      'MPOMP'
      72
      True
      -1
      False
      'Mieszanie pompowe z obejściem'
      ''
      'MPOMPB'
      73
      True
      -1
      False
      'Mieszanie pompowe z zaworem trójdrogowym'
      ''
      'MPOMP3D'
      74
      True
      -1
      False
      'Mieszanie pompowe z zaworem trójdrogowym i obejściem'
      ''
      'MPOMP3DB'
      75
      True
      -1
      False
      'Mieszanie pompowe z zaworem czterodrogowym'
      ''
      'MPOMP4D'
      76
      True
      -1
      False
      'Mieszanie pompowe z zaworem czterodrogowym i obejściem'
      ''
      'MPOMP4DB'
      77
      True
      -1
      False
      'Zawór termostatyczny do cyrkulacji cwu'
      ''
      'ZTCYR'
      14
      True
      -1
      False
      'Termostatyczny zawór mieszający do cwu'
      ''
      'ZTMIXCWU'
      78
      True
      -1
      False
      'Zawór odcinający'
      ''
      'ZODC'
      1
      True
      -1
      False
      'Zawór odcinający mały'
      ''
      'ZODCM'
      114
      True
      -1
      False
      'Zawór odcinający ćwierćobrotowy'
      ''
      'ZODC1/4'
      116
      True
      -1
      False
      'Zawór odcinający ze spustem'
      ''
      'ZODCSP'
      110
      True
      -1
      False
      'Zawór odcinający skośny'
      ''
      'ZODCSK'
      3
      True
      -1
      False
      'Zawór kulowy'
      ''
      'ZKUL'
      5
      True
      -1
      False
      'Zawór kulowy mały'
      ''
      'ZKULM'
      115
      True
      -1
      False
      'Zawór odcinający skośny ze spustem'
      ''
      'ZODCSKSP'
      112
      True
      -1
      False
      'Zawór odcinający kątowy'
      ''
      'ZODCK'
      2
      True
      -1
      False
      'Zawór odcinający ze spustem kątowy'
      ''
      'ZODCSPK'
      111
      True
      -1
      False
      'Zawór odcinający skośny kątowy'
      ''
      'ZODCSKK'
      4
      True
      -1
      False
      'Zawór odcinający skośny ze spustem kątowy'
      ''
      'ZODCSKSPK'
      113
      True
      -1
      False
      'Zawór kulowy kątowy'
      ''
      'ZKULK'
      6
      True
      -1
      False
      'Kurek'
      ''
      'KUR'
      140
      True
      -1
      False
      'Kurek kątowy'
      ''
      'KURK'
      141
      True
      -1
      False
      'Kurek kulowy kątowy'
      ''
      'KURKK'
      142
      True
      -1
      False
      'Kurek trójdrogowy kątowy'
      ''
      'KUR3DK'
      143
      True
      -1
      False
      'Wodomierz lub licznik ciepła'
      ''
      'WOD'
      11
      True
      -1
      False
      'Zawór zwrotny'
      ''
      'ZZ'
      12
      True
      -1
      False
      'Zawór zwrotny kątowy'
      ''
      'ZZK'
      13
      True
      -1
      False
      'Klapa zwrotna'
      'Zawór zwrotny klapowy'
      'KLZWR'
      170
      True
      -1
      False
      'Regulator ciśnienia'
      ''
      'ZRED'
      160
      True
      -1
      False
      'Regulator ciśnienia kątowy'
      ''
      'ZREDK'
      161
      True
      -1
      False
      'Zabezpieczenie przed przepływem zwrotnym BA'
      ''
      'BA'
      175
      True
      -1
      False
      'Zabezpieczenie przed przepływem zwrotnym GA'
      ''
      'GA'
      176
      True
      -1
      False
      'Zabezpieczenie przed przepływem zwrotnym GB'
      ''
      'GB'
      177
      True
      -1
      False
      'Zabezpieczenie przed przepływem zwrotnym EA'
      ''
      'EA'
      178
      True
      -1
      False
      'Zabezpieczenie przed przepływem zwrotnym CA'
      ''
      'CA'
      179
      True
      -1
      False
      'Zabezpieczenie przed przepływem zwrotnym EB'
      ''
      'EB'
      180
      True
      -1
      False
      'Filtr'
      ''
      'FILTR'
      19
      True
      -1
      False
      'Filtr wody z reduktorem ciśnienia'
      ''
      'FILH2ORED'
      163
      True
      -1
      False
      'Filtr wody'
      ''
      'FILH2O'
      164
      True
      -1
      False
      'Stacja uzdatniania wody'
      ''
      'STUZD'
      165
      True
      -1
      False
      'Zasuwa kielichowa'
      ''
      'ZASKIE'
      150
      True
      -1
      False
      'Zasuwa kielichowa z obudową teleskopową'
      ''
      'ZASTKIEL'
      151
      True
      -1
      False
      'Zasuwa kielichowa ze skrzynką'
      ''
      'ZASSKIEL'
      152
      True
      -1
      False
      'Zasuwa kołnierzowa'
      ''
      'ZASK'
      153
      True
      -1
      False
      'Zasuwa kołnierzowa z obudową teleskopową'
      ''
      'ZASTK'
      154
      True
      -1
      False
      'Zasuwa kołnierzowa ze skrzynką'
      ''
      'ZASSK'
      155
      True
      -1
      False
      'Zasuwa gwintowana'
      ''
      'ZASG'
      162
      True
      -1
      False
      'Zawór regulacyjny z siłownikiem'
      ''
      'ZREGS'
      60
      True
      -1
      False
      'Zawór regulacyjny z siłownikiem kątowy'
      ''
      'ZREGSK'
      61
      True
      -1
      False
      'Zawór regulacyjny trójdrogowy z siłownikiem'
      ''
      'ZREG3DS'
      56
      True
      -1
      False
      'Zawór regulacyjny trójdrogowy z siłownikiem kątowy'
      ''
      'ZREG3DSK'
      57
      True
      -1
      False
      'Rozdzielacz rurowy'
      ''
      'ROZDZR'
      33
      True
      -1
      False
      'Rozdzielacz'
      ''
      'ROZDZ'
      31
      True
      -1
      False
      'Rozdzielacz z zaworami'
      ''
      'ROZDZZ'
      32
      True
      -1
      False
      'Kryza dławiąca'
      ''
      'KRYZA'
      105
      True
      -1
      False
      'KV='
      'Armatura z narzuconym współczynnikiem przepływu Kv [m3/h]'
      'KV='
      106
      True
      -1
      False
      'DP='
      'Armatura z narzuconym spadkiem ciśnienia dP [Pa]'
      'DP='
      121
      True
      -1
      False
      'DZT='
      'Armatura z narzuconym współczynnikiem Dzeta'
      'DZT='
      122
      True
      -1
      False
      'Kolano 90°'
      ''
      'KOLANO90'
      21
      True
      -1
      False
      'Łuk 90°'
      ''
      'ŁUK90'
      22
      True
      -1
      False
      'Kolano 45°'
      ''
      'KOLANO45'
      23
      True
      -1
      False
      'Łuk 45°'
      ''
      'ŁUK45'
      24
      True
      -1
      False
      'Obejście'
      ''
      'OBEJŚCIE'
      29
      True
      -1
      False
      'Odsadzka'
      ''
      'ODSADZKA'
      30
      True
      -1
      False
      'Kompensator U-kształtowy'
      ''
      'KOMP-U'
      25
      True
      -1
      False
      'Kompensator mieszkowy'
      ''
      'KOMP-M'
      26
      True
      -1
      False
      'Redukcja'
      ''
      'REDUKCJA'
      27
      True
      -1
      False
      'Rozszerzenie'
      ''
      'ROZSZERZENIE'
      28
      True
      -1
      False
      'Trójnik przelotowy'
      ''
      'TRP'
      34
      True
      -1
      False
      'Trójnik odgałęźny'
      ''
      'TRO'
      35
      True
      -1
      False
      'Trójnik rozdzielający'
      ''
      'TRR'
      36
      True
      -1
      False
      'Czwórnik przelotowy'
      ''
      'CZWP'
      37
      True
      -1
      False
      'Czwórnik odgałęźny'
      ''
      'CZWO'
      38
      True
      -1
      False
      'Sygnał ciśnienia'
      'Sygnał ciśnienia dla stabilizatora różnicy ciśnienia.'
      'SYGCIŚ'
      39
      True
      -1
      False
      'Kolano z rurką miedzianą'
      ''
      'KOLCU'
      118
      True
      -1
      False
      'Trójnik z rurką miedzianą'
      ''
      'TROJCU'
      79
      True
      -1
      False)
  end
  object LUp_ConnTypes: TLookUp
    Caption = 'Rodzaje przyłączy'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      ''
      ''
      ''
      -2147483647
      True
      -1
      False
      'Do wspawania, zewnętrzne'
      ''
      'DZ'
      0
      True
      12
      False
      'Do wspawania, wewnętrzne'
      ''
      'DW'
      5
      True
      11
      False
      'Do zaprasowania'
      ''
      'P'
      10
      True
      9
      False
      'Złączka zaciskowa'
      ''
      'S'
      15
      True
      10
      False
      'Gwint zewnętrzny'
      ''
      'GZ'
      100
      True
      1
      False
      'Gwint wewnętrzny'
      ''
      'GW'
      105
      True
      0
      False
      'Kołnierz PN10'
      ''
      'F10'
      120
      True
      4
      False
      'Kołnierz PN16'
      ''
      'F16'
      125
      True
      5
      False
      'Kołnierz PN20'
      ''
      'F20'
      130
      True
      6
      False
      'Gwint metryczny zewnętrzny'
      ''
      'MZ'
      200
      True
      3
      False
      'Gwint metryczny wewnętrzny'
      ''
      'MW'
      205
      True
      2
      False
      'Rurka miedziana, zewnętrzne'
      ''
      'CUZ'
      220
      True
      8
      False
      'Rurka miedziana, wewnętrzne'
      ''
      'CUW'
      225
      True
      7
      False)
  end
  object SLUp_ZaworyOdc: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZaworySilow: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_Wodomierze: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_KlapyZwrotne: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_RozdzielaczeRur: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_Rozdzielacze: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_Filtry: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZaworyZwr: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZaworyRed: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_Zasuwy: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_Ksztaltki: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_NarzuconeKvdPDzt: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZTCyr: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZAntySk: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZTMixCwu: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZawGrz: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZawGrzZesp: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZawGrz1: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_RegQ: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_Odmul: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZaworySilowCO: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_ZawGrzZesp1: TSubLookUp
    LookUp = LUp_Types
  end
  object SLUp_RegdP: TSubLookUp
    LookUp = LUp_Types
  end
  object CatDlg: TCatDlg
    ListCaption = 'Symbole armatury'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object IndCatDlg: TCatDlg
    ListCaption = 'Symbole armatury'
    Options = [voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatManDlg: TCatManagerDlg
    Caption = 'Zestaw armatury'
    SourCaption = 'Dostępna armatura'
    DesCaption = 'Wybrana armatura'
  end
  object IndCatManDlg: TCatManagerDlg
    Caption = 'Zestaw armatury'
    SourCaption = 'Dostępna armatura'
    DesCaption = 'Wybrana armatura'
  end
  object CatBlocksDlg: TCatDlg
    ListCaption = 'Symbole bloków'
    Options = [voSeltyp]
    StoreSize = True
  end
  object Cat: TCat
    Caption = 'Katalog armatury'
    ImageIndex = 0
    TabImageIndex = 0
    ItemsTypeLookUp = LUp_Types
    DefaultExt = '.dzt'
    Filter = 'Wszystkie pliki (*.*)|*.*|Armatura (*.dzt)|*.dzt|Armatura 16 (*.dz#)|*.dz#'
    FilterIndex = 2
    OpenTitle = 'Otwórz armaturę'
    StoreTitle = 'Zachowaj armaturę'
    EditCatDlg = CatDlg
    ViewCatDlg = CatDlg
    SelectCatDlg = CatDlg
    CatManagerDlg = CatManDlg
  end
  object IndCat: TIndCat
    Caption = 'Katalog armatury'
    ImageIndex = 0
    TabImageIndex = 0
    ItemsTypeLookUp = LUp_Types
    ViewCatDlg = IndCatDlg
    SelectCatDlg = IndCatDlg
    CatManagerDlg = IndCatManDlg
  end
  object TempCat: TCat
    Caption = 'Katalog armatury'
    ImageIndex = 0
    ItemsTypeLookUp = LUp_Types
  end
  object CatBlocks: TCat
    Caption = 'Armatura - Bloki'
    Hint = 'Armatura|Katalog armatury.'
    ItemsTypeLookUp = LUp_Types
    DefaultExt = '.sbl'
    Filter = 'Wszystkie pliki (*.*)|*.*|Bloki systemowe (*.sbl)|*.sbl'
    FilterIndex = 2
    EditCatDlg = CatBlocksDlg
    ViewCatDlg = CatBlocksDlg
    SelectCatDlg = CatBlocksDlg
  end
  object IndPicturesCat: TIndCat
    Caption = 'Armatura - Rysunki'
  end
  object TempPicturesCat: TCat
    Caption = 'Armatura - Rysunki'
  end
  object IndCatDoc: TIndCat
    Caption = 'Dokumentacja armatury'
  end
  object TempCatDoc: TCat
    Caption = 'Dokumentacja armatury'
  end
  object LookUp: TCatLookUp
    Cat = Cat
  end
  object LUp_All: TCatLookUp
    Cat = IndCat
  end
  object LUp_ZaworyOdc: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZaworyOdc
  end
  object LUp_ZaworySilow: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZaworySilow
  end
  object LUp_Wodomierze: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_Wodomierze
  end
  object LUp_KlapyZwrotne: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_KlapyZwrotne
  end
  object LUp_RozdzielaczeRur: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_RozdzielaczeRur
  end
  object LUp_Rozdzielacze: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_Rozdzielacze
  end
  object LUp_Filtry: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_Filtry
  end
  object LUp_ZaworyZwr: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZaworyZwr
  end
  object LUp_ZaworyRed: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZaworyRed
  end
  object LUp_Zasuwy: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_Zasuwy
  end
  object LUp_Ksztaltki: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_Ksztaltki
  end
  object LUp_NarzuconeKvdPDzt: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_NarzuconeKvdPDzt
  end
  object LUp_ZTCyr: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZTCyr
  end
  object LUp_ZAntySk: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZAntySk
  end
  object LUp_ZTMixCwu: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZTMixCwu
  end
  object LUp_ZawGrz: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZawGrz
  end
  object LUp_ZawGrzZesp: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZawGrzZesp
  end
  object LUp_ZawGrz1: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZawGrz1
  end
  object LUp_RegQ: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_RegQ
  end
  object LUp_Odmul: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_Odmul
  end
  object LUp_ZaworySilowCO: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZaworySilowCO
  end
  object LUp_ZawGrzZesp1: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_ZawGrzZesp1
  end
  object LUp_RegdP: TCatLookUp
    Cat = IndCat
    SubLookUp = SLUp_RegdP
  end
  object R_CatItem: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Required = False
      CharCase = ecUpperCase
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'DisplaySymbol'
      Hint = 'Symbol armatury.'
    end
    object PF_Producer: TPropertyStringField
      Caption = 'Producent'
      Required = False
      MaxLength = 15
      TabDisplayLength = 15
      ValueProperty = 'DisplayProducer'
      BtnStyle = btnsArrowDown
    end
    object PF_Description: TPropertyStringField
      Caption = 'Opis'
      Required = False
      MaxLength = 1024
      TabDisplayLength = 20
      ValueProperty = 'Description'
    end
    object PF_Typ: TPropertyLookUpField
      Caption = 'Typ'
      Required = False
      LookUp = LUp_Types
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_Material: TPropertyStringField
      Caption = 'Materiał'
      Required = False
      MaxLength = 40
      TabDisplayLength = 20
      ValueProperty = 'Material'
    end
    object PF_TRmax: TPropertyIntegerField
      Caption = 'TRmax'
      Required = False
      Units = '°C'
      MinValue = -50
      MaxValue = 400
      TabDisplayLength = 5
      ValueProperty = 'TRmax'
    end
    object PF_Tmax: TPropertyIntegerField
      Caption = 'Tmax'
      Required = False
      Units = '°C'
      MinValue = -50
      MaxValue = 400
      TabDisplayLength = 5
      ValueProperty = 'Tmax'
    end
    object PF_TRmin: TPropertyIntegerField
      Caption = 'TRmin'
      Required = False
      Units = '°C'
      MinValue = -50
      MaxValue = 400
      TabDisplayLength = 5
      ValueProperty = 'TRmin'
    end
    object PF_Tmin: TPropertyIntegerField
      Caption = 'Tmin'
      Required = False
      Units = '°C'
      MinValue = -50
      MaxValue = 400
      TabDisplayLength = 5
      ValueProperty = 'Tmin'
    end
    object PF_PRmax: TPropertyFloatField
      Caption = 'PRmax'
      Required = False
      Units = 'MPa'
      NumFp = 2
      MinValue = 0
      MaxValue = 100
      TabDisplayLength = 8
      ValueProperty = 'PRmax'
    end
    object PF_Pmax: TPropertyFloatField
      Caption = 'Pmax'
      Required = False
      Units = 'MPa'
      NumFp = 2
      MinValue = 0
      MaxValue = 100
      TabDisplayLength = 8
      ValueProperty = 'Pmax'
    end
    object PF_GlicolPop: TPropertyBooleanField
      Caption = 'Glikol propylenowy'
      Required = False
      ValueProperty = 'coGlicolProp'
    end
    object PF_GlicolEtyl: TPropertyBooleanField
      Caption = 'Glikol etylenowy'
      Required = False
      ValueProperty = 'coGlicolEtyl'
    end
    object PF_NeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_Removed: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_CHSupply: TPropertyBooleanField
      Caption = 'Zasilanie C.O.'
      Required = False
      ValueProperty = 'coCHSupply'
    end
    object PF_CHReturn: TPropertyBooleanField
      Caption = 'Powrót C.O.'
      Required = False
      ValueProperty = 'coCHReturn'
    end
    object PF_CHSupplyOrReturn: TPropertyBooleanField
      Caption = 'Zasilanie albo powrót C.O.'
      Required = False
      ValueProperty = 'coCHSupplyOrReturn'
    end
    object PF_H2OCW: TPropertyBooleanField
      Caption = 'Woda zimna'
      Required = False
      ValueProperty = 'coH2OCW'
    end
    object PF_H2OHW: TPropertyBooleanField
      Caption = 'Woda ciepła'
      Required = False
      ValueProperty = 'coH2OHW'
    end
    object PF_H2OCyr: TPropertyBooleanField
      Caption = 'Cyrkulacja'
      Required = False
      ValueProperty = 'coH2OCyr'
    end
    object PF_OnCUPipeConn: TPropertyBooleanField
      Caption = 'Na rurce CU do odbiornika'
      Required = False
      ValueProperty = 'coOnCUPipeConn'
    end
    object PF_coReduction: TPropertyBooleanField
      Caption = 'Redukcja'
      Required = False
      ValueProperty = 'coReduction'
    end
    object PF_coExtension: TPropertyBooleanField
      Caption = 'Rozszerzenie'
      Required = False
      ValueProperty = 'coExtension'
    end
    object PF_coPSignal: TPropertyBooleanField
      Caption = 'Sygnał ciśnienia'
      Required = False
      ValueProperty = 'coPSignal'
    end
    object PF_coDnDown: TPropertyBooleanField
      Caption = 'Dobór DN w dół'
      Required = False
      ValueProperty = 'coDNDown'
    end
    object PF_coDNUp: TPropertyBooleanField
      Caption = 'Dobór DN w górę'
      Required = False
      ValueProperty = 'coDNUp'
    end
    object PF_coAddPTodPSt: TPropertyBooleanField
      Caption = 'Dodaj ciśnienie do stabilizatora'
      Required = False
      ValueProperty = 'coAddPTodPSt'
    end
    object PF_coAddXp: TPropertyBooleanField
      Caption = 'Dodatkowe Xp'
      Required = False
      ValueProperty = 'coAddXp'
    end
    object PF_coXpFKv: TPropertyBooleanField
      Caption = 'Xp = f(Kv)'
      Required = False
      ValueProperty = 'coXpFKv'
    end
    object PF_coXpFQ: TPropertyBooleanField
      Caption = 'Xp = f(Q)'
      Required = False
      ValueProperty = 'coXpFQ'
    end
    object PF_coSmoothdPReg: TPropertyBooleanField
      Caption = 'Płynna regulacja dP'
      Required = False
      ValueProperty = 'coSmoothdPReg'
    end
    object PF_coSmoothKvReg: TPropertyBooleanField
      Caption = 'Płynna regulacja Kv'
      Required = False
      ValueProperty = 'coSmoothKvReg'
    end
    object PF_coCheckQrange: TPropertyBooleanField
      Caption = 'Sprawdzaj zakres Q'
      Required = False
      ValueProperty = 'coCheckQrange'
    end
    object PF_coXpUnitProcdP: TPropertyBooleanField
      Caption = 'Xp w % dP'
      Required = False
      ValueProperty = 'coXpUnitProcdP'
    end
    object PF_coRegXp: TPropertyBooleanField
      Caption = 'Regulacja Xp'
      Required = False
      ValueProperty = 'coRegXp'
    end
    object PF_coSmoothQReg: TPropertyBooleanField
      Caption = 'Płynna regulacja Q'
      Required = False
      ValueProperty = 'coSmoothQReg'
    end
    object PF_coInsertInRes: TPropertyBooleanField
      Caption = 'Wstawiaj do zestawienia'
      Required = False
      ValueProperty = 'coInsertInRes'
    end
    object PF_Visible: TPropertyBooleanField
      Caption = 'Widoczna'
      Required = False
      ValueProperty = 'Visible'
    end
    object PF_Conn1Type: TPropertyLookUpField
      Caption = 'Przyłącze 1'
      Required = False
      DisplayStyle = dsCaptionGlyph
      LookUp = LUp_ConnTypes
      ValueMode = vmItemId
      ValueProperty = 'Conn1Type'
    end
    object PF_Conn2Type: TPropertyLookUpField
      Caption = 'Przyłącze 2'
      Required = False
      DisplayStyle = dsCaptionGlyph
      LookUp = LUp_ConnTypes
      ValueMode = vmItemId
      ValueProperty = 'Conn2Type'
    end
    object PF_Conn3Type: TPropertyLookUpField
      Caption = 'Przyłącze 3'
      Required = False
      DisplayStyle = dsCaptionGlyph
      LookUp = LUp_ConnTypes
      ValueMode = vmItemId
      ValueProperty = 'Conn3Type'
    end
    object PF_Conn4Type: TPropertyLookUpField
      Caption = 'Przyłącze 4'
      Required = False
      DisplayStyle = dsCaptionGlyph
      LookUp = LUp_ConnTypes
      ValueMode = vmItemId
      ValueProperty = 'Conn4Type'
    end
    object PF_SRSymbol: TPropertyStringField
      Caption = 'Symbol armatury SR'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'SRSymbol'
    end
    object PF_PrefConnSymbol: TEventStringField
      Caption = 'Przyłączenie preferowane'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
    end
    object PF_PrefConnSymbol16: TEventStringField
      Caption = 'Przyłączenie preferowane (16)'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
    end
    object PF_ActivePresetsDn: TEventStringField
      Caption = 'Nastawy dla dn'
      Required = False
      MaxLength = 30
      TabDisplayLength = 30
    end
    object PF_MatSetSymbol: TPropertyStringField
      Caption = 'Symbol zestawu'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'MatSetSymbol'
    end
    object PF_PictureSymbol: TPropertyStringField
      Caption = 'Rysunek'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'PictureSymbol'
      BtnStyle = btnsArrowDown
    end
    object PF_BlockForDiagramSymbol: TPropertyStringField
      Caption = 'Blok na schemacie'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'BlockForDiagramSymbol'
      BtnStyle = btnsArrowDown
    end
    object PF_BlockForPlanSymbol: TPropertyStringField
      Caption = 'Blok na rzucie'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'BlockForPlanSymbol'
      BtnStyle = btnsArrowDown
    end
    object PF_TdisStart: TPropertyFloatField
      Caption = 'Tdis start'
      Required = False
      Units = '°C'
      NumFp = 1
      MinValue = 0
      MaxValue = 100
      TabDisplayLength = 8
      ValueProperty = 'TdisStart'
    end
    object PF_Tdis: TPropertyFloatField
      Caption = 'Tdis'
      Required = False
      Units = '°C'
      NumFp = 1
      MinValue = 0
      MaxValue = 100
      TabDisplayLength = 8
      ValueProperty = 'Tdis'
    end
    object PF_Xpo: TPropertyFloatField
      Caption = 'Xpo'
      Required = False
      Units = 'K'
      NumFp = 1
      MinValue = 0
      MaxValue = 30
      TabDisplayLength = 8
      ValueProperty = 'Xpo'
    end
    object PF_dPcwhwmax: TPropertyFloatField
      Caption = 'dPcwhwmax'
      Required = False
      Units = 'MPa'
      NumFp = 2
      MinValue = 0
      MaxValue = 100
      TabDisplayLength = 8
      ValueProperty = 'dPcwhwmax'
    end
  end
  object R_SeriesCatItem: TQVDBRecord
    object PF_SeriesSymbol: TPropertyStringField
      Caption = 'Symbol'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'DisplaySymbol'
    end
    object PF_SeriesDescription: TPropertyStringField
      Caption = 'Opis'
      Required = False
      MaxLength = 1024
      TabDisplayLength = 20
      ValueProperty = 'Description'
    end
    object PF_SeriesProducer: TPropertyStringField
      Caption = 'Producent'
      Required = False
      MaxLength = 15
      TabDisplayLength = 15
      ValueProperty = 'DisplayProducer'
    end
    object PF_SeriesTyp: TPropertyLookUpField
      Caption = 'Typ'
      Required = False
      LookUp = LUp_Types
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_SeriesRemoved: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_SeriesNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_SeriesVisible: TPropertyBooleanField
      Caption = 'Widoczna'
      Required = False
      ValueProperty = 'Visible'
    end
  end
  object R_Series: TQVDBRecord
    object PF_SeriesItemSymbol: TPropertyStringField
      Caption = 'Symbol'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'Symbol'
      Cat = Cat
    end
  end
  object R_DnItem0: TQVDBRecord
    object PF_Dn: TEventStringField
      Caption = 'DN'
      Required = False
      TabDisplayLength = 7
    end
    object PF_Dn1Data: TEventStringField
      Caption = 'Przyłącze 1'
      Required = False
      TabDisplayLength = 10
    end
    object PF_Dn2Data: TEventStringField
      Caption = 'Przyłącze 2'
      Required = False
      TabDisplayLength = 10
    end
  end
  object R_DnItem: TQVDBRecord
    object PF_DnSymbol: TPropertyStringField
      Caption = 'Symbol DN'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'Symbol'
    end
    object PF_DnCatSymbol: TPropertyStringField
      Caption = 'Nr katalogowy'
      Required = False
      MaxLength = 40
      TabDisplayLength = 20
      ValueProperty = 'CatSymbol'
    end
    object PF_DnPmin: TPropertyFloatField
      Caption = 'Pmin'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Pmin'
    end
    object PF_DnPmax: TPropertyFloatField
      Caption = 'Pmax'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Pmax'
    end
    object PF_DnWeight: TPropertyFloatField
      Caption = 'Masa'
      Required = False
      Units = 'kg'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Weight'
    end
    object PF_DnCapacity: TPropertyFloatField
      Caption = 'Pojemność'
      Required = False
      Units = 'l'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'CapacityL'
    end
    object PF_DnPrice: TPropertyFloatField
      Caption = 'Cena'
      Required = False
      NumFp = 2
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Price'
    end
    object PF_DndPmin: TPropertyFloatField
      Caption = 'dPmin'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'dPmin'
    end
    object PF_DndPmax: TPropertyFloatField
      Caption = 'dPmax'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'dPmax'
    end
    object PF_DnNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_DnRemoved: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_DnNotRecommend: TPropertyBooleanField
      Caption = 'Niezalecana'
      Required = False
      ValueProperty = 'NotRecommend'
    end
  end
  object R_DnKvItem: TQVDBRecord
    object PF_DnKv: TPropertyFloatField
      Caption = 'Kv'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      MaxValue = 10000
      TabDisplayLength = 8
      ValueProperty = 'Kv'
    end
    object PF_DnZeta: TEventFloatField
      Caption = 'Dzeta'
      Required = False
      NumFp = 2
      TabDisplayLength = 8
    end
  end
  object R_DnKvFQItem: TQVDBRecord
    object PF_DnA0: TPropertyFloatField
      Caption = 'A0'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A0'
    end
    object PF_DnA1: TPropertyFloatField
      Caption = 'A1'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A1'
    end
    object PF_DnA2: TPropertyFloatField
      Caption = 'A2'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A2'
    end
    object PF_DnA3: TPropertyFloatField
      Caption = 'A3'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A3'
    end
    object PF_DnA4: TPropertyFloatField
      Caption = 'A4'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A4'
    end
    object PF_DnA5: TPropertyFloatField
      Caption = 'A5'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A5'
    end
    object PF_DnA6: TPropertyFloatField
      Caption = 'A6'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A6'
    end
  end
  object R_DnFMItem: TQVDBRecord
    object PF_DnQt: TPropertyFloatField
      Caption = 'Qt'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Qt'
    end
    object PF_DnQn: TPropertyFloatField
      Caption = 'Qn'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Qn'
    end
  end
  object R_DnRKvItem: TQVDBRecord
    object PF_DnKvMin: TEventFloatField
      Caption = 'Kv min'
      Required = False
      NumFp = 3
      TabDisplayLength = 8
    end
    object PF_DnKvMax: TEventFloatField
      Caption = 'Kv max'
      Required = False
      NumFp = 3
      TabDisplayLength = 8
    end
    object PF_DnZetaMin: TEventFloatField
      Caption = 'Dzeta min'
      Required = False
      NumFp = 2
      TabDisplayLength = 9
    end
    object PF_DnZetaMax: TEventFloatField
      Caption = 'Dzeta max'
      Required = False
      NumFp = 2
      TabDisplayLength = 9
    end
  end
  object R_DnTVCyrItem: TQVDBRecord
    object PF_DnKvdismin: TPropertyFloatField
      Caption = 'Kv dis min'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 10
      ValueProperty = 'Kvdismin'
    end
    object PF_DnKvdis: TPropertyFloatField
      Caption = 'Kv dis'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Kvdis'
    end
    object PF_DnZetadis: TEventFloatField
      Caption = 'Dzeta dis'
      Required = False
      NumFp = 2
      TabDisplayLength = 9
    end
  end
  object R_DnItemQ: TQVDBRecord
    object PF_DnQmin: TPropertyFloatField
      Caption = 'Qmin'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Qmin'
    end
    object PF_DnQmax: TPropertyFloatField
      Caption = 'Qmax'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Qmax'
    end
  end
  object R_DnItemPreg: TQVDBRecord
    object PF_DnQmaxHouse: TPropertyFloatField
      Caption = 'Qmax dom'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'QmaxHouse'
    end
    object PF_DnQmaxIndustry: TPropertyFloatField
      Caption = 'Qmax przem.'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 11
      ValueProperty = 'QmaxIndustry'
    end
    object PF_DnPoutmin: TPropertyFloatField
      Caption = 'Pout min'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Poutmin'
    end
    object PF_DnPoutmax: TPropertyFloatField
      Caption = 'Pout max'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Poutmax'
    end
  end
  object R_DnOrificeItem: TQVDBRecord
    object PF_OrificeSymbol: TPropertyStringField
      Caption = 'Symbol'
      Required = False
      MaxLength = 10
      TabDisplayLength = 10
      ValueProperty = 'Symbol'
    end
    object PF_OrificeDinsmm: TPropertyFloatField
      Caption = 'd'
      Required = False
      Units = 'mm'
      NumFp = 1
      MinValue = 0.5
      MaxValue = 500
      TabDisplayLength = 8
      ValueProperty = 'Dinsmm'
    end
    object PF_OrificeCatSymbol: TPropertyStringField
      Caption = 'Nr katalogowy'
      Required = False
      MaxLength = 40
      TabDisplayLength = 20
      ValueProperty = 'CatSymbol'
    end
    object PF_OrificePrice: TPropertyFloatField
      Caption = 'Cena'
      Required = False
      NumFp = 2
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Price'
    end
    object PF_OrificeNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_OrificeRemoved: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_OrificeNotRecommend: TPropertyBooleanField
      Caption = 'Niezalecana'
      Required = False
      ValueProperty = 'NotRecommend'
    end
  end
  object R_DnSDPItem: TQVDBRecord
    object PF_DNSDPKvmin: TPropertyFloatField
      Caption = 'Kv min'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Kvmin'
    end
    object PF_DNSDPKvopt: TPropertyFloatField
      Caption = 'Kv opt'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'KvOpt'
    end
    object PF_DNSDPKvmax: TPropertyFloatField
      Caption = 'Kv max'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Kvmax'
    end
    object PF_DNSDPA0: TPropertyFloatField
      Caption = 'A0'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A0'
    end
    object PF_DNSDPA1: TPropertyFloatField
      Caption = 'A1'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A1'
    end
    object PF_DNSDPA2: TPropertyFloatField
      Caption = 'A2'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A2'
    end
    object PF_DNSDPA3: TPropertyFloatField
      Caption = 'A3'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A3'
    end
    object PF_DNSDPA4: TPropertyFloatField
      Caption = 'A4'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A4'
    end
    object PF_DNSDPA5: TPropertyFloatField
      Caption = 'A5'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A5'
    end
    object PF_DNSDPA6: TPropertyFloatField
      Caption = 'A6'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A6'
    end
    object PF_DNSDPA7: TPropertyFloatField
      Caption = 'A7'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A7'
    end
    object PF_DNSDPA8: TPropertyFloatField
      Caption = 'A8'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A8'
    end
    object PF_DNSDPA9: TPropertyFloatField
      Caption = 'A9'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A9'
    end
  end
  object R_DnItemGroup: TQVDBRecordsGroup
  end
  object R_Presets: TQVDBRecord
    object PF_PresetSymbol: TPropertyStringField
      Caption = 'Nastawa'
      Required = False
      MaxLength = 10
      TabDisplayLength = 10
      ValueProperty = 'Symbol'
    end
    object PF_PresetCatSymbol: TPropertyStringField
      Caption = 'Nr katalogowy'
      Required = False
      MaxLength = 40
      TabDisplayLength = 20
      ValueProperty = 'CatSymbol'
    end
    object PF_PresetKv: TPropertyFloatField
      Caption = 'Kv'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      MaxValue = 10000
      TabDisplayLength = 8
      ValueProperty = 'Kv'
    end
    object PF_PresetZeta: TEventFloatField
      Caption = 'Dzeta'
      Required = False
      NumFp = 2
      TabDisplayLength = 8
    end
    object PF_PresetdPmax: TPropertyFloatField
      Caption = 'dPmax'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'dPmax'
    end
    object PF_PresetPrice: TPropertyFloatField
      Caption = 'Cena'
      Required = False
      NumFp = 2
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Price'
    end
    object PF_PresetNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_PresetRemoved: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_PresetNotRecommend: TPropertyBooleanField
      Caption = 'Niezalecana'
      Required = False
      ValueProperty = 'NotRecommend'
    end
  end
  object R_Presets1Pipe: TQVDBRecord
    object PF_P1Symbol: TPropertyStringField
      Caption = 'Nastawa'
      Required = False
      MaxLength = 10
      TabDisplayLength = 10
      ValueProperty = 'Symbol'
    end
    object PF_P1Beta: TPropertyFloatField
      Caption = 'Beta'
      Required = False
      NumFp = 3
      MinValue = 0
      MaxValue = 1
      TabDisplayLength = 8
      ValueProperty = 'Beta'
    end
    object PF_P1Kvb: TPropertyFloatField
      Caption = 'Kvb'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Kvb'
    end
    object PF_P1Kvr: TPropertyFloatField
      Caption = 'Kvr'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Kvr'
    end
    object PF_P1dPmax: TPropertyFloatField
      Caption = 'dPmax'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'dPmax'
    end
    object PF_P1NeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_P1Removed: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_P1NotRecommend: TPropertyBooleanField
      Caption = 'Niezalecana'
      Required = False
      ValueProperty = 'NotRecommend'
    end
  end
  object R_PresetsRQ: TQVDBRecord
    object PF_PQSymbol: TPropertyStringField
      Caption = 'Nastawa'
      Required = False
      MaxLength = 10
      TabDisplayLength = 10
      ValueProperty = 'Symbol'
    end
    object PF_PQQmax: TPropertyFloatField
      Caption = 'Qmax'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Qmax'
    end
    object PF_PQKv: TPropertyFloatField
      Caption = 'Kv'
      Required = False
      Units = 'm3/h'
      NumFp = 3
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'Kv'
    end
    object PF_PQNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_PQRemoved: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_PQNotRecommend: TPropertyBooleanField
      Caption = 'Niezalecana'
      Required = False
      ValueProperty = 'NotRecommend'
    end
  end
  object R_PresetsdP: TQVDBRecord
    object PF_PdPSymbol: TPropertyStringField
      Caption = 'Nastawa'
      Required = False
      MaxLength = 10
      TabDisplayLength = 10
      ValueProperty = 'Symbol'
    end
    object PF_PdPdPst: TPropertyFloatField
      Caption = 'dPst'
      Required = False
      Units = 'Pa'
      NumFp = 0
      MinValue = 0
      TabDisplayLength = 8
      ValueProperty = 'dPst'
    end
    object PF_PdPA0: TPropertyFloatField
      Caption = 'A0'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A0'
    end
    object PF_PdPA1: TPropertyFloatField
      Caption = 'A1'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A1'
    end
    object PF_PdPA2: TPropertyFloatField
      Caption = 'A2'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A2'
    end
    object PF_PdPA3: TPropertyFloatField
      Caption = 'A3'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A3'
    end
    object PF_PdPA4: TPropertyFloatField
      Caption = 'A4'
      Required = False
      NumFp = 6
      TabDisplayLength = 8
      ValueProperty = 'A4'
    end
    object PF_PdPNeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      Required = False
      ValueProperty = 'NeedOrder'
    end
    object PF_PdPRemoved: TPropertyBooleanField
      Caption = 'Wycofana z produkcji'
      Required = False
      ValueProperty = 'Removed'
    end
    object PF_PdPNotRecommend: TPropertyBooleanField
      Caption = 'Niezalecana'
      Required = False
      ValueProperty = 'NotRecommend'
    end
  end
  object R_TPresetItem: TQVDBRecord
    object PF_TSymbol: TPropertyStringField
      Caption = 'Nastawa'
      Required = False
      MaxLength = 10
      TabDisplayLength = 10
      ValueProperty = 'Symbol'
    end
    object PF_Tcyr: TPropertyFloatField
      Caption = 'Tcyr'
      Required = False
      Units = '°C'
      NumFp = 1
      MinValue = 0
      MaxValue = 100
      TabDisplayLength = 8
      ValueProperty = 'Tcyr'
    end
    object PF_Tmix: TPropertyFloatField
      Caption = 'Tmix'
      Required = False
      Units = '°C'
      NumFp = 1
      MinValue = 0
      MaxValue = 100
      TabDisplayLength = 8
      ValueProperty = 'Tmix'
    end
  end
  object R_AddFittItem: TQVDBRecord
    object PF_AddSymbol: TPropertyStringField
      Caption = 'Symbol'
      Required = False
      MaxLength = 20
      TabDisplayLength = 20
      ValueProperty = 'Symbol'
    end
    object PF_AddN: TPropertyIntegerField
      Caption = 'Liczba'
      Required = False
      Units = 'szt.'
      MinValue = 0
      MaxValue = 254
      TabDisplayLength = 5
      ValueProperty = 'N'
    end
    object PF_AddDnIndex: TPropertyIntegerField
      Caption = 'Indeks DN'
      Required = False
      MinValue = 0
      MaxValue = 254
      TabDisplayLength = 5
      ValueProperty = 'DnIndex'
    end
  end
  object R_CalcParams: TQVDBRecord
    object PF_NoSelNeedOrder: TDataBooleanField
      Caption = 'Nie dobieraj armatury dostępnej tylko na zamówienie'
      Value = True
    end
    object PF_NoSelRemoved: TDataBooleanField
      Caption = 'Nie dobieraj armatury wycofanej z produkcji'
      Value = True
    end
    object PF_NoSelNotRecommend: TDataBooleanField
      Caption = 'Nie dobieraj nastaw armatury niezalecanych przez producenta'
      Value = True
    end
    object PF_XpTvcyrMax: TDataFloatField
      Caption = 'Maksymalna odchyłka Xp dla zaworów termostatycznych'
      Hint = 'Maksymalna odchyłka Xp dla zaworów termostatycznych regulujących cyrkulację CWU. Zalecana wartość to 5 K. Wartości powyżej powodują spadek oporów zaworów termostatycznych jednak kosztem pogorszenia jakości regulacji.'
      Units = 'K'
      NumFp = 1
      MinValue = 2
      MaxValue = 30
      Value = 5
    end
  end
  object TD_Series: TDBTabData
    QVDBRecord = R_Series
  end
  object TD_DnItems: TDBTabData
    QVDBRecord = R_DnItemGroup
  end
  object TD_Presets: TDBTabData
    QVDBRecord = R_Presets
  end
  object TD_TPresetItems: TDBTabData
    QVDBRecord = R_TPresetItem
  end
  object TD_AddFittItems: TDBTabData
    QVDBRecord = R_AddFittItem
  end
end
