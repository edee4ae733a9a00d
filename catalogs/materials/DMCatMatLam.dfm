object DM_CatMatLam: TDM_CatMatLam
  OldCreateOrder = False
  Left = 300
  Top = 200
  Height = 300
  Width = 400
  object CatDlg: TCatDlg
    ListCaption = 'Symbole materiałów jednorodnych'
    Options = [voDKManBtn, voOpenBtn, voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object IndCatDlg: TCatDlg
    ListCaption = 'Symbole materiałów jednorodnych'
    Options = [voDKManBtn, voOpenBtn, voInfoItemBtn, voProd, voInfoProdBtn, voSelProd, voSeltyp]
    StoreSize = True
  end
  object CatManDlg: TCatManagerDlg
    Caption = 'Zestaw materiałów jednorodnych'
    SourCaption = 'Dostępne materiały jednorodne'
    DesCaption = 'Wybrane materiały jednorodne'
  end
  object IndCatManDlg: TCatManagerDlg
    Caption = 'Zestaw materiałów jednorodnych'
    SourCaption = 'Dostępne materiały jednorodne'
    DesCaption = 'Wybrane materiały jednorodne'
  end
  object Cat: TCat
    Caption = 'Katalog materiałów jednorodnych'
    ImageIndex = 0
    TabImageIndex = 0
    ItemsTypeLookUp = DM_CatMat.LUp_MatTypes
    DefaultExt = 'equ'
    Filter = 'Wszystkie pliki (*.*)|*.*|Materiały jednorodne (*.mla)|*.mla'
    FilterIndex = 2
    EditCatDlg = CatDlg
    ViewCatDlg = CatDlg
    SelectCatDlg = CatDlg
    CatManagerDlg = CatManDlg
  end
  object IndCat: TIndCat
    Caption = 'Katalog materiałów jednorodnych'
    ImageIndex = 0
    TabImageIndex = 0
    ItemsTypeLookUp = DM_CatMat.LUp_MatTypes
    DefaultExt = 'equ'
    Filter = 'Wszystkie pliki (*.*)|*.*|Materiały jednorodne (*.mla)|*.mla'
    FilterIndex = 2
    ViewCatDlg = IndCatDlg
    SelectCatDlg = IndCatDlg
    CatManagerDlg = IndCatManDlg
  end
  object TempCat: TCat
    Caption = 'Katalog materiałów jednorodnych'
    ItemsTypeLookUp = DM_CatMat.LUp_MatTypes
  end
  object IndCatDoc: TIndCat
    Caption = 'Dokumentacja materiałów'
  end
  object TempCatDoc: TCat
    Caption = 'Dokumentacja materiałów'
  end
  object Glyphs: TImageList
  end
  object R_CatItem: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = 'Symbol materiału.'
      MaxLength = 10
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
      Hint = 'Grupa materiałów.'
      LookUp = DM_CatMat.LUp_MatTypes
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_NeedOrder: TPropertyBooleanField
      Caption = 'Na zamówienie'
      ValueProperty = 'NeedOrder'
    end
    object PF_Removed: TPropertyBooleanField
      Caption = 'Wycofany z produkcji'
      ValueProperty = 'Removed'
    end
    object PF_Visible: TPropertyBooleanField
      Caption = 'Widoczny'
      ValueProperty = 'Visible'
    end
    object PF_Predefinied: TPropertyBooleanField
      Caption = 'Predefiniowany'
      ValueProperty = 'Predefinied'
    end
    object PF_LamSW: TPropertyFloatField
      Caption = 'Lambda w warunkach średnio wilgotnych'
      Required = False
      Units = 'W/(m·K)'
      NumFp = 3
      MinValue = 0.02
      MaxValue = 250
      ValueProperty = 'LamSW'
    end
    object PF_LamW: TPropertyFloatField
      Caption = 'Lambda w warunkach wilgotnych'
      Required = False
      Units = 'W/(m·K)'
      NumFp = 3
      MinValue = 0.02
      MaxValue = 250
      ValueProperty = 'LamW'
    end
    object PF_Ro: TPropertyFloatField
      Caption = 'Gęstość'
      Required = False
      Units = 'kg/m³'
      NumFp = 0
      MinValue = 10
      MaxValue = 200000
      ValueProperty = 'Ro'
    end
    object PF_CW: TPropertyFloatField
      Caption = 'Ciepło właściwe'
      Required = False
      Units = 'kJ/(kg·K)'
      NumFp = 2
      MinValue = 0.1
      MaxValue = 3
      ValueProperty = 'CW'
    end
    object PF_Delta: TPropertyFloatField
      Caption = 'Współczynnik przepuszczalności pary wodnej'
      Required = False
      Units = 'µg/(m·h·Pa)'
      NumFp = 5
      MinValue = 0.00001
      MaxValue = 2000
      ValueProperty = 'Delta'
    end
    object PF_D: TPropertyFloatField
      Caption = 'Narzucona grubość'
      Required = False
      Units = 'm'
      NumFp = 3
      MinValue = 0.001
      MaxValue = 10
      ValueProperty = 'D'
    end
    object PF_CatSymbol: TPropertyStringField
      Caption = 'Numer katalogowy'
      Required = False
      MaxLength = 40
      ValueProperty = 'CatSymbol'
    end
    object PF_Roughness: TPropertyLookUpField
      Caption = 'Chropowatość powierzchni'
      Required = False
      LookUp = DM_CatMat.LUp_Roughness
      ValueMode = vmItemId
      ValueProperty = 'Roughness'
    end
    object PF_AbsS: TPropertyFloatField
      Caption = 'Absorpcyjnośc promieniowania słonecznego'
      Required = False
      NumFp = 2
      MinValue = 0
      MaxValue = 1
      ValueProperty = 'AbsS'
    end
    object PF_AbsT: TPropertyFloatField
      Caption = 'Absorpcyjność promieniowania cieplnego'
      Required = False
      NumFp = 2
      MinValue = 0
      MaxValue = 1
      ValueProperty = 'AbsT'
    end
    object PF_Trans: TPropertyFloatField
      Caption = 'Transmitancja'
      Required = False
      NumFp = 2
      MinValue = 0
      MaxValue = 1
      ValueProperty = 'Trans'
    end
    object PF_TransS: TPropertyFloatField
      Caption = 'Transmitancja z powłoką'
      Required = False
      NumFp = 2
      MinValue = 0
      MaxValue = 1
      ValueProperty = 'TransS'
    end
    object PF_Ref: TPropertyFloatField
      Caption = 'Refrakcja'
      Required = False
      NumFp = 2
      MinValue = 0
      MaxValue = 1
      ValueProperty = 'Ref'
    end
    object PF_RefFactor: TPropertyFloatField
      Caption = 'Współczynnik odbicia'
      Required = False
      NumFp = 2
      MinValue = 0
      MaxValue = 1
      ValueProperty = 'RefFactor'
    end
    object PF_ShadingFactor: TPropertyFloatField
      Caption = 'Współczynnik zacienienia'
      Required = False
      NumFp = 2
      MinValue = 0
      MaxValue = 1
      ValueProperty = 'ShadingFactor'
    end
  end
end
