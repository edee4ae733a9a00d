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
  end
  object IndCat: TIndCat
    Caption = 'Katalog producentów'
    ImageIndex = 3
    TabImageIndex = 3
    ItemsTypeLookUp = LUp_Types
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
end
