object DM_CatDoc: TDM_CatDoc
  OldCreateOrder = False
  Left = 300
  Top = 200
  Height = 300
  Width = 400
  object LUp_Types: TLookUp
    Caption = 'Typy dokumentacji'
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
      'Do przeglądarki dokumentacji'
      ''
      ''
      1
      True
      -1
      False)
  end
  object CatDlg: TCatDlg
    HelpContext = 62520
    ListCaption = 'Symbole dokumentacji'
    Options = [voInfoItemBtn]
    StoreSize = True
  end
  object IndCatDlg: TCatDlg
    HelpContext = 62520
    ListCaption = 'Symbole dokumentacji'
    Options = [voInfoItemBtn]
    StoreSize = True
  end
  object Cat: TCat
    Caption = 'Katalog dokumentacji'
    ImageIndex = 3
    TabImageIndex = 3
    ItemsTypeLookUp = LUp_Types
    DefaultExt = 'cdoc'
    Filter = 'Wszystkie pliki (*.*)|*.*|Dokumentacje (*.cdoc)|*.cdoc'
    FilterIndex = 2
    OpenTitle = 'Otwórz dokumentacje'
    StoreTitle = 'Zachowaj dokumentacje'
    EditCatDlg = CatDlg
    ViewCatDlg = CatDlg
    SelectCatDlg = CatDlg
  end
  object IndCat: TIndCat
    Caption = 'Katalog dokumentacji'
    ImageIndex = 3
    TabImageIndex = 3
    ItemsTypeLookUp = LUp_Types
    ViewCatDlg = IndCatDlg
    SelectCatDlg = IndCatDlg
  end
  object TempCat: TCat
    Caption = 'Katalog dokumentacji'
  end
  object LookUp: TCatLookUp
    Cat = Cat
  end
  object R_CatItem: TQVDBRecord
    object PF_Typ: TPropertyLookUpField
      Caption = 'Typ'
      Hint = 'Typ dokumentacji'
      LookUp = LUp_Types
      ValueMode = vmItemId
      ValueProperty = 'Typ'
    end
    object PF_Symbol: TPropertyStringField
      Caption = 'Symbol'
      Hint = 'Symbol dokumentacji.'
      MaxLength = 25
      CharCase = ecUpperCase
      ValueProperty = 'Symbol'
    end
    object PF_Description: TPropertyStringField
      Caption = 'Opis'
      Hint = 'Opis dokumentacji.'
      Required = False
      MaxLength = 512
      DisplayLength = 40
      ValueProperty = 'Description'
    end
    object PF_Producer: TPropertyStringField
      Caption = 'Producent'
      Hint = 'Symbol producenta związanego z dokumetacją'
      Required = False
      MaxLength = 20
      BtnStyle = btnsArrowDown
      ValueProperty = 'Producer'
    end
    object PF_Visible: TPropertyBooleanField
      Caption = 'Widoczna'
      Hint = 'Dokumentacja widoczna dla projektanta'
      ValueProperty = 'Visible'
    end
  end
end
