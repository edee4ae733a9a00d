object DM_CatProd: TDM_CatProd
  OldCreateOrder = False
  Left = 300
  Top = 200
  Height = 300
  Width = 400
  object LUp_Types: TLookUp
    Caption = 'Typy producentów'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      'Nieznany producent'
      ''
      ''
      0
      True
      1
      False
      'Producent'
      ''
      ''
      1
      True
      2
      False)
  end
  object CatDlg: TCatDlg
    HelpContext = 62520
    ListCaption = 'Symbole producentów'
    Options = [voInfoItemBtn]
    StoreSize = True
  end
  object IndCatDlg: TCatDlg
    HelpContext = 62520
    ListCaption = 'Symbole producentów'
    Options = [voInfoItemBtn]
    StoreSize = True
  end
  object Cat: TCat
    Caption = 'Katalog producentów'
    ImageIndex = 3
    TabImageIndex = 3
    ItemsTypeLookUp = LUp_Types
    DefaultExt = 'pro'
    Filter = 'Wszystkie pliki (*.*)|*.*|Producenci (*.pro)|*.pro'
    FilterIndex = 2
    OpenTitle = 'Otwórz producentów'
    StoreTitle = 'Zachowaj producentów'
    EditCatDlg = CatDlg
    ViewCatDlg = CatDlg
    SelectCatDlg = CatDlg
  end
  object IndCat: TIndCat
    Caption = 'Katalog producentów'
    ImageIndex = 3
    TabImageIndex = 3
    ItemsTypeLookUp = LUp_Types
    ViewCatDlg = IndCatDlg
    SelectCatDlg = IndCatDlg
  end
  object TempCat: TCat
    Caption = 'Katalog producentów'
    ItemsTypeLookUp = LUp_Types
  end
  object IndCatDoc: TIndCat
    Caption = 'Dokumentacja producentów'
  end
  object TempCatDoc: TCat
    Caption = 'Dokumentacja producentów'
  end
  object LookUp: TCatLookUp
    Cat = Cat
  end
  object R_CatItem: TQVDBRecord
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = 'Symbol producenta lub dystrybutora.'
      MaxLength = 20
      CharCase = ecUpperCase
      TabDisplayLength = 20
      ValueProperty = 'Symbol'
    end
    object PF_Description: TPropertyStringField
      Caption = 'Opis'
      Hint = 'Opis producenta lub dystrybutora.'
      Required = False
      MaxLength = 512
      TabDisplayLength = 40
      ValueProperty = 'Description'
    end
    object PF_Address: TPropertyStringField
      Caption = 'Adres'
      Hint = 'Adres producenta lub dystrybutora.'
      Required = False
      MaxLength = 512
      TabDisplayLength = 50
      ValueProperty = 'Address'
    end
    object PF_Phone: TPropertyStringField
      Caption = 'Telefon'
      Hint = 'Telefon do producenta lub dystrybutora.'
      Required = False
      MaxLength = 512
      TabDisplayLength = 40
      ValueProperty = 'Phone'
    end
    object PF_Fax: TPropertyStringField
      Caption = 'Fax'
      Hint = 'Fax do producenta lub dystrybutora.'
      Required = False
      MaxLength = 512
      TabDisplayLength = 40
      ValueProperty = 'Fax'
    end
    object PF_WWW: TPropertyStringField
      Caption = 'WWW'
      Hint = 'Adres strony internetowej producenta lub dystrybutora.'
      Required = False
      MaxLength = 512
      TabDisplayLength = 40
      ValueProperty = 'WWW'
    end
    object PF_Email: TPropertyStringField
      Caption = 'Email'
      Hint = 'Adres poczty elektronicznej producenta lub dystrybutora.'
      Required = False
      MaxLength = 512
      TabDisplayLength = 40
      ValueProperty = 'Email'
    end
  end
  object TD_CatProdItems: TDBTabData
    QVDBRecord = R_CatItem
  end
end
