object DM_DocItem: TDM_DocItem
  OldCreateOrder = False
  object LUp_Level: TLookUp
    Caption = 'Poziomy'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      '0'
      ''
      ''
      0
      True
      -1
      False
      '1'
      ''
      ''
      1
      True
      -1
      False
      '2'
      ''
      ''
      2
      True
      -1
      False
      '3'
      ''
      ''
      3
      True
      -1
      False
      '4'
      ''
      ''
      4
      True
      -1
      False
      '5'
      ''
      ''
      5
      True
      -1
      False
      '6'
      ''
      ''
      6
      True
      -1
      False
      '7'
      ''
      ''
      7
      True
      -1
      False
      '8'
      ''
      ''
      8
      True
      -1
      False
      '9'
      ''
      ''
      9
      True
      -1
      False)
  end
  object LUp_Types: TLookUp
    Caption = 'Typy dokumentów'
    Columns = 0
    AddEditItem = False
    Items.Items = (
      ''
      ''
      'USER'
      -2147483647
      True
      -1
      False
      'Firma wszystko'
      ''
      'FIRMAALL'
      0
      True
      -1
      False
      'Opis'
      ''
      'OPIS'
      1
      True
      -1
      False
      'Produkty'
      ''
      'PRODUKTY'
      2
      True
      -1
      False
      'Grupa produktów'
      ''
      'GRUPPROD'
      10
      True
      -1
      False
      'Cennik'
      ''
      'CENNIK'
      3
      True
      4
      False
      'O firmie'
      ''
      'FIRMA'
      4
      True
      -1
      False
      'Charakterystyka hydrauliczna'
      ''
      'CHARHYD'
      5
      True
      -1
      False
      'Charakterystyka cieplna'
      ''
      'CHARCIEP'
      6
      True
      -1
      False
      'Zdjęcie'
      ''
      'FOT'
      7
      True
      -1
      False
      'Rysunek'
      ''
      'RYS'
      8
      True
      -1
      False
      'Dodatkowe informacje'
      ''
      'DODINFO'
      9
      True
      -1
      False
      'Izolacja cieplna'
      ''
      'IZOL'
      11
      True
      -1
      False
      'Wskazówki montażowe'
      ''
      'MONT'
      12
      True
      -1
      False
      'Nastawa wstępna'
      ''
      'NAST'
      13
      True
      -1
      False
      'Programy komputerowe'
      ''
      'PROG'
      14
      True
      -1
      False
      'Programy obliczeniowe'
      ''
      'PROGOBL'
      15
      True
      -1
      False
      'Programy do rysowania'
      ''
      'PROGRYS'
      16
      True
      -1
      False
      'Programy narzędziowe'
      ''
      'PROGNARZ'
      17
      True
      -1
      False
      'Producent'
      ''
      'PROD'
      18
      True
      -1
      False
      'Dystrybutorzy'
      ''
      'DYS'
      19
      True
      -1
      False
      'Przedstawiciele handlowi'
      ''
      'PRZEDH'
      20
      True
      -1
      False
      'Referencje'
      ''
      'REF'
      21
      True
      -1
      False
      'Przykłady zastosowania'
      ''
      'ZAST'
      22
      True
      -1
      False
      'Podręcznik'
      ''
      'PODR'
      23
      True
      -1
      False
      'Ulotka'
      ''
      'ULOT'
      24
      True
      -1
      False
      'Materiały reklamowe'
      'Materiały reklamowe'
      'MATREK'
      25
      True
      -1
      False
      'Współczynniki poprawkowe dla glikoli'
      ''
      'GLIKOLWSP'
      26
      True
      -1
      False
      'Regulacja i pomiary'
      ''
      'REGIPOM'
      27
      True
      -1
      False
      'Katalog'
      ''
      'KAT'
      28
      True
      -1
      False)
  end
end
