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
  end
  object IndCat: TIndCat
    Caption = 'Katalog dokumentacji'
    ImageIndex = 3
    TabImageIndex = 3
    ItemsTypeLookUp = LUp_Types
  end
  object TempCat: TCat
    Caption = 'Katalog dokumentacji'
  end
  object LookUp: TCatLookUp
    Cat = Cat
  end
end
