object DM_DataCommon: TDM_DataCommon
  OldCreateOrder = False
  Left = 400
  Top = 200
  Height = 150
  Width = 300
  object VarTemp: TVarCat
    Caption = 'Zmienne - Temperatury'
    System = False
    MaxSymbolSize = 8
    NumFp = 3
    MinValue = -30.000000000000000000
    MaxValue = 70.000000000000000000
  end
  object VarDim: TVarCat
    Caption = 'Zmienne - Wymiary'
    System = False
    MaxSymbolSize = 8
    NumFp = 2
    MaxValue = 1000.000000000000000000
  end
  object VarGlobal: TVarCat
    Caption = 'Zmienne - Globalne'
    System = False
    MaxSymbolSize = 8
    NumFp = 3
    MinValue = -10000000.000000000000000000
    MaxValue = 10000000.000000000000000000
  end
  object VarQpower: TVarCat
    Caption = 'Zmienne - Moce cieplne'
    System = False
    MaxSymbolSize = 8
    NumFp = 2
    MaxValue = 1000.000000000000000000
  end
  object R_Data: TQVDBRecord
    object PF_Te: TDataIntegerField
      Caption = 'Te'
      Hint = 'Obliczeniowa temperatura zewnętrzna.'
      Units = '°C'
      MinValue = -50
      MaxValue = 50
      Value = -20
    end
    object PF_Tg: TDataIntegerField
      Caption = 'Tg'
      Hint = 'Obliczeniowa temperatura gruntu.'
      Units = '°C'
      MinValue = -50
      MaxValue = 50
      Value = 8
    end
  end
end
