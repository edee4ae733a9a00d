object DM_System: TDM_System
  OldCreateOrder = False
  OnCreate = DataModuleCreate
  OnDestroy = DataModuleDestroy
  Left = 220
  Top = 140
  Height = 400
  Width = 500
  object R_Fonts: TQVDBRecord
    object PF_Name: TPropertyStringField
      Caption = 'Czcionk&a'
      LookUp = LUp_FontName
      ValueProperty = 'Name'
    end
    object PF_Style: TEventLookUpField
      Caption = '&Styl czcionki'
      LookUp = LUp_FontStyle
      OnGetValue = PF_StyleGetValue
      OnSetValue = PF_StyleSetValue
    end
    object PF_Size: TPropertyIntegerField
      Caption = '&Wielkość'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 2
      MaxValue = 73
      LookUp = LUp_FontSize
      ValueProperty = 'Size'
    end
  end
  object R_Config: TQVDBRecord
    object PF_DataAutoSave: TDataBooleanField
      Caption = 'Zachowuj plik &danych'
    end
    object PF_CompressDataFiles: TDataBooleanField
      Caption = 'Kompresuj plik z danymi do obliczeń'
    end
    object PF_CompressResFiles: TDataBooleanField
      Caption = 'Kompresuj plik z wynikami obliczeń'
    end
    object PF_ConfigAutoSave: TDataBooleanField
      Caption = 'Zachowuj &parametry programu'
    end
    object PF_DeskTopAutoSave: TDataBooleanField
      Caption = 'Zachowuj &układ okien'
    end
    object PF_BackUpData: TDataBooleanField
      Caption = '&Twórz kopię zapasową'
    end
    object PF_TimerDataAutoSave: TDataBooleanField
      Caption = 'Zac&howuj dane co'
    end
    object PF_SaveDataBeforeCalc: TDataBooleanField
      Caption = 'Zachowuj dane przed rozpoczęciem &obliczeń'
    end
    object PF_StatusLine: TDataBooleanField
      Caption = 'Linię stanu'
    end
    object PF_StatusLineHint: TDataBooleanField
      Caption = 'Podpowiedzi w linii stanu'
    end
    object PF_Hint: TDataBooleanField
      Caption = 'Podpowiedzi do elementów.'
    end
    object PF_ResDataSynchro: TDataBooleanField
      Caption = 'Synchronizacja danych i wyników'
    end
    object PF_AutoSaveTime: TDataIntegerField
      Caption = 'Czas między automatycznym zachowywaniem'
      Units = 'min'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 1
      MaxValue = 120
    end
    object PF_FormPDFModeEnabled: TDataBooleanField
    end
  end
  object PLO_Print: TPageLayOut
    PrinterIndex = -1
    PaperSource = 1
    PaperSize = 9
    Orientation = 0
    MargL = 200
    MargR = 200
    MargT = 200
    MargB = 200
    PenWidth = 1
    PrintPageNumber = True
    PrintHeader = True
    PrintFooter = True
    StartPageNo = 1
    WaterMarkFont.Name = 'Arial'
    WaterMarkFont.Style = [fsBold]
    WaterMarkFont.Color = clSilver
  end
  object R_PLO_Print: TQVDBRecord
    object PF_PrinterIndex: TPropertyLookUpField
      Caption = '&Drukarka'
      ValueProperty = 'PrinterIndex'
      OnChange = PF_PrinterIndexChange
    end
    object PF_PaperSize: TPropertyLookUpField
      Caption = '&Rozmiar papieru'
      ValueProperty = 'PaperSize'
    end
    object PF_PaperSource: TPropertyLookUpField
      Caption = 'Pod&awanie papieru'
      ValueProperty = 'PaperSource'
    end
    object PF_PenWidth: TPropertyLookUpField
      Caption = 'Grubość ramki tabel'
      LookUp = LUp_PenWidth
      ValueProperty = 'PenWidth'
    end
    object PF_MargL: TPropertyFloatField
      Caption = '&Lewy margines'
      Units = 'cm'
      NumFp = 2
      MaxValue = 100
      ValueProperty = 'MargL'
    end
    object PF_MargR: TPropertyFloatField
      Caption = '&Prawy margines'
      Units = 'cm'
      NumFp = 2
      MaxValue = 100
      ValueProperty = 'MargR'
    end
    object PF_MargT: TPropertyFloatField
      Caption = '&Górny margines'
      Units = 'cm'
      NumFp = 2
      MaxValue = 100
      ValueProperty = 'MargT'
    end
    object PF_MargB: TPropertyFloatField
      Caption = '&Dolny margines'
      Units = 'cm'
      NumFp = 2
      MaxValue = 100
      ValueProperty = 'MargB'
    end
    object PF_Gutter: TPropertyFloatField
      Caption = '&Oprawa'
      Units = 'cm'
      NumFp = 2
      MaxValue = 100
      ValueProperty = 'Gutter'
    end
    object PF_Orientation: TPropertyLookUpField
      Caption = 'Orientacja papieru'
      LookUp = LUp_Orientation
      ValueProperty = 'Orientation'
      OnChange = PF_OrientationChange
    end
    object PF_Portrait: TEventBooleanField
      Caption = 'W p&ionie'
      GroupIndex = 1
      OnGetValue = PF_PortraitGetValue
      OnSetValue = PF_PortraitSetValue
    end
    object PF_Landscape: TEventBooleanField
      Caption = 'W po&ziomie'
      GroupIndex = 1
      OnGetValue = PF_LandscapeGetValue
      OnSetValue = PF_LandscapeSetValue
    end
    object PF_PrintToFileName: TEventStringField
      Caption = 'Plik wydruku'
      BtnStyle = btnsDots
      OnGetText = PF_PrintToFileNameGetText
      OnSetText = PF_PrintToFileNameSetText
      OnPullDown = PF_PrintToFileNamePullDown
    end
    object PF_PrintPageNumber: TPropertyBooleanField
      Caption = 'Drukuj numery stron'
      ValueProperty = 'PrintPageNumber'
    end
    object PF_PrintHeader: TPropertyBooleanField
      Caption = 'Drukuj nagłówki'
      ValueProperty = 'PrintHeader'
    end
    object PF_PrintFooter: TPropertyBooleanField
      Caption = 'Drukuj stopki'
      ValueProperty = 'PrintFooter'
      OnChange = PF_PrintFooterChange
    end
    object PF_StartPageNo: TPropertyIntegerField
      Caption = 'Numer pierwszej'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 0
      MaxValue = 1000000
      ValueProperty = 'StartPageNo'
    end
  end
  object R_ErrListConfig: TQVDBRecord
    object PF_ErrListShowCheckBox: TPropertyBooleanField
      Caption = 'Pokazuj zaznaczenia błędów'
      ValueProperty = 'ShowCheckBox'
    end
    object PF_ErrListShowHelpBtn: TPropertyBooleanField
      Caption = 'Pokazuj przyciski pomocy'
      ValueProperty = 'ShowHelpBtn'
    end
    object PF_ErrListShowUnderline: TPropertyBooleanField
      Caption = 'Podkreślaj wskazany błąd'
      ValueProperty = 'ShowUnderline'
    end
  end
  object LUp_FontName: TFontLookUp
    FontDevice = fdBoth
    FontOptions = [fdTrueTypeOnly, fdFixedPitchOnly]
  end
  object LUp_FontStyle: TFontStyleLookUp
  end
  object LUp_FontSize: TFontSizeLookUp
  end
  object LUp_PenWidth: TPenWidthLookUp
  end
  object LUp_Orientation: TLookUp
    Images = DM_Actions.ImageList
    Items.Items = (
      'W pionie'
      'Orientacja w pionie.'
      ''
      1
      True
      233
      False
      'W poziomie'
      'Orientacja w poziomie.'
      ''
      2
      True
      232
      False)
  end
  object LUp_Check: TLookUp
    Images = ImageList1
    Items.Items = (
      'Tak'
      ''
      'T'
      1
      True
      1
      False
      'Nie'
      ''
      'N'
      0
      True
      0
      False)
  end
  object LUp_CheckRed: TLookUp
    Images = ImageList1
    Items.Items = (
      'Tak'
      ''
      'T'
      1
      True
      3
      False
      'Nie'
      ''
      'N'
      0
      True
      2
      False)
  end
  object LUp_Ti: TLookUp
    DisplayStyle = dsCaption
    Items.Items = (
      '5 °C'
      ''
      ''
      5
      True
      -1
      False
      '8 °C'
      ''
      ''
      8
      True
      -1
      False
      '12 °C'
      ''
      ''
      12
      True
      -1
      False
      '16 °C'
      ''
      ''
      16
      True
      -1
      False
      '18 °C'
      ''
      ''
      18
      True
      -1
      False
      '20 °C'
      ''
      ''
      20
      True
      -1
      False
      '24 °C'
      ''
      ''
      24
      True
      -1
      False
      '32 °C'
      ''
      ''
      32
      True
      -1
      False)
  end
  object LUp_Units: TLookUp
    DisplayStyle = dsCaption
    Items.Items = (
      'm'
      'Metry'
      '1'
      2
      True
      -1
      False
      'cm'
      'Centymetry'
      '100'
      4
      True
      -1
      False
      'mm'
      'Milimetry'
      '1000'
      6
      True
      -1
      False
      'm2'
      'Metry kwadratowe'
      '1'
      10
      True
      -1
      False
      'cm2'
      'Centymetry kwadratowe'
      '10000'
      12
      True
      -1
      False
      'mm2'
      'milimetry kwadratowe'
      '1000000'
      14
      True
      -1
      False
      'm3'
      'Metry śeścienne'
      '1'
      20
      True
      -1
      False
      'dm3 (l)'
      'Decymetry sześcienne (litry)'
      '1000'
      22
      True
      -1
      False
      'cm3 (ml)'
      'Centymetry sześcienne'
      '1000000'
      24
      True
      -1
      False
      'kg'
      'Kilogramy'
      '1'
      30
      True
      -1
      False
      'g'
      'Gramy'
      '1000'
      32
      True
      -1
      False
      'mg'
      'Miligramy'
      '1000000'
      34
      True
      -1
      False)
  end
  object SLUp_L: TSubLookUp
    DisplayStyle = dsCaption
    LookUp = LUp_Units
    SubSetType = ss_IdSubset
    ItemsSubSet.SubSet = {
      7E000000000000000000000000C01F0000700000000000000000000000000000}
  end
  object LUp_CatEmpty: TCatLookUp
  end
  object ProdGlyphs: TImageList
  end
  object ImageList1: TImageList
  end
end
