object FCatRad: TF_CatRadItem
  Tag = 302
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Informacja o grzejniku'
  ClientHeight = 520
  ClientWidth = 566
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnResize = FormResize
  object L_Symbol: TQVDBCaptionLabel
    Left = 4
    Top = 8
    Width = 70
    Height = 13
  end
  object ED_Symbol: TQVDBEdit
    Left = 78
    Top = 4
    Width = 150
    Height = 21
    TabOrder = 1
  end
  object L_Producer: TQVDBCaptionLabel
    Left = 258
    Top = 8
    Width = 60
    Height = 13
  end
  object ED_Producer: TQVDBEdit
    Left = 322
    Top = 4
    Width = 120
    Height = 21
    TabOrder = 2
  end
  object SB_ProducerInfo: TSpeedButton
    Left = 446
    Top = 4
    Width = 21
    Height = 21
    Hint = 'Informacja o producencie'
    Caption = 'i'
    Enabled = False
    ShowHint = True
    OnClick = SB_ProducerInfoClick
  end
  object L_Description: TQVDBCaptionLabel
    Left = 4
    Top = 34
    Width = 70
    Height = 13
  end
  object ED_Description: TQVDBEdit
    Left = 78
    Top = 30
    Width = 482
    Height = 21
    TabOrder = 3
  end
  object Notebook: TPanel
    Left = 0
    Top = 56
    Width = 566
    Height = 443
    BevelOuter = bvNone
    TabOrder = 10
    object P_Page0: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 443
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 0
      object L_Typ: TQVDBCaptionLabel
        Left = 4
        Top = 6
        Width = 70
        Height = 13
      end
      object CB_Typ: TQVDBLookUpComboBox
        Left = 78
        Top = 2
        Width = 200
        Height = 21
        TabOrder = 1
      end
      object CHB_NeedOrder: TQVDBCheckBox
        Left = 294
        Top = 28
        Width = 120
        Height = 17
        TabOrder = 2
      end
      object CHB_Removed: TQVDBCheckBox
        Left = 418
        Top = 28
        Width = 140
        Height = 17
        TabOrder = 3
      end
      object CHB_prPrefL: TQVDBCheckBox
        Left = 4
        Top = 28
        Width = 160
        Height = 17
        TabOrder = 4
      end
      object CHB_Visible: TQVDBCheckBox
        Left = 170
        Top = 28
        Width = 120
        Height = 17
        TabOrder = 5
      end
      object GB_Hydraulic: TGroupBox
        Left = 4
        Top = 50
        Width = 234
        Height = 170
        Caption = 'Charakterystyka hydrauliczna'
        TabOrder = 6
        object L_DztSymbol: TQVDBCaptionLabel
          Left = 6
          Top = 20
          Width = 50
          Height = 13
        end
        object ED_DztSymbol: TQVDBEdit
          Left = 60
          Top = 16
          Width = 100
          Height = 21
          TabOrder = 4
        end
        object CHB_prKvPerItem: TQVDBCheckBox
          Left = 6
          Top = 42
          Width = 200
          Height = 17
          TabOrder = 2
        end
        object P_KvDn: TPanel
          Left = 6
          Top = 62
          Width = 222
          Height = 102
          BevelOuter = bvLowered
          TabOrder = 3
        end
      end
      object GB_Thermal: TGroupBox
        Left = 242
        Top = 50
        Width = 320
        Height = 74
        Caption = 'Charakterystyka cieplna'
        TabOrder = 7
        object L_C1: TQVDBCaptionLabel
          Left = 4
          Top = 20
          Width = 18
          Height = 13
        end
        object ED_C1: TQVDBEdit
          Left = 26
          Top = 16
          Width = 58
          Height = 21
          TabOrder = 5
        end
        object L_C2: TQVDBCaptionLabel
          Left = 104
          Top = 20
          Width = 18
          Height = 13
        end
        object ED_C2: TQVDBEdit
          Left = 126
          Top = 16
          Width = 58
          Height = 21
          TabOrder = 6
        end
        object L_NC: TQVDBCaptionLabel
          Left = 204
          Top = 20
          Width = 18
          Height = 13
        end
        object ED_NC: TQVDBEdit
          Left = 226
          Top = 16
          Width = 58
          Height = 21
          TabOrder = 7
        end
        object L_A0: TQVDBCaptionLabel
          Left = 4
          Top = 48
          Width = 18
          Height = 13
        end
        object ED_A0: TQVDBEdit
          Left = 26
          Top = 44
          Width = 58
          Height = 21
          TabOrder = 8
        end
        object L_A1: TQVDBCaptionLabel
          Left = 104
          Top = 48
          Width = 18
          Height = 13
        end
        object ED_A1: TQVDBEdit
          Left = 126
          Top = 44
          Width = 58
          Height = 21
          TabOrder = 9
        end
        object L_Qo: TQVDBCaptionLabel
          Left = 204
          Top = 48
          Width = 18
          Height = 13
        end
        object ED_Qo: TQVDBEdit
          Left = 226
          Top = 44
          Width = 58
          Height = 21
          TabOrder = 10
        end
        object U_Qo: TQVDBUnitsLabel
          Left = 288
          Top = 48
          Width = 30
          Height = 13
        end
      end
      object GB_Construction: TGroupBox
        Left = 242
        Top = 126
        Width = 320
        Height = 150
        Caption = 'Charakterystyka konstrukcyjna'
        TabOrder = 8
        object L_H: TQVDBCaptionLabel
          Left = 4
          Top = 18
          Width = 24
          Height = 13
        end
        object ED_H: TQVDBEdit
          Left = 32
          Top = 14
          Width = 62
          Height = 21
          TabOrder = 11
        end
        object U_H: TQVDBUnitsLabel
          Left = 98
          Top = 18
          Width = 30
          Height = 13
        end
        object L_H0: TQVDBCaptionLabel
          Left = 4
          Top = 37
          Width = 24
          Height = 13
        end
        object ED_H0: TQVDBEdit
          Left = 32
          Top = 33
          Width = 62
          Height = 21
          TabOrder = 12
        end
        object U_H0: TQVDBUnitsLabel
          Left = 98
          Top = 37
          Width = 30
          Height = 13
        end
        object L_Hel: TQVDBCaptionLabel
          Left = 160
          Top = 37
          Width = 24
          Height = 13
        end
        object ED_Hel: TQVDBEdit
          Left = 188
          Top = 33
          Width = 62
          Height = 21
          TabOrder = 13
        end
        object U_Hel: TQVDBUnitsLabel
          Left = 254
          Top = 37
          Width = 30
          Height = 13
        end
        object L_G0: TQVDBCaptionLabel
          Left = 4
          Top = 56
          Width = 24
          Height = 13
        end
        object ED_G0: TQVDBEdit
          Left = 32
          Top = 52
          Width = 62
          Height = 21
          TabOrder = 14
        end
        object U_G0: TQVDBUnitsLabel
          Left = 98
          Top = 56
          Width = 30
          Height = 13
        end
        object L_Gel: TQVDBCaptionLabel
          Left = 160
          Top = 56
          Width = 24
          Height = 13
        end
        object ED_Gel: TQVDBEdit
          Left = 188
          Top = 52
          Width = 62
          Height = 21
          TabOrder = 15
        end
        object U_Gel: TQVDBUnitsLabel
          Left = 254
          Top = 56
          Width = 30
          Height = 13
        end
        object L_L0: TQVDBCaptionLabel
          Left = 4
          Top = 75
          Width = 24
          Height = 13
        end
        object ED_L0: TQVDBEdit
          Left = 32
          Top = 71
          Width = 62
          Height = 21
          TabOrder = 16
        end
        object U_L0: TQVDBUnitsLabel
          Left = 98
          Top = 75
          Width = 30
          Height = 13
        end
        object L_Lel: TQVDBCaptionLabel
          Left = 160
          Top = 75
          Width = 24
          Height = 13
        end
        object ED_Lel: TQVDBEdit
          Left = 188
          Top = 71
          Width = 62
          Height = 21
          TabOrder = 17
        end
        object U_Lel: TQVDBUnitsLabel
          Left = 254
          Top = 75
          Width = 30
          Height = 13
        end
        object L_F0: TQVDBCaptionLabel
          Left = 4
          Top = 94
          Width = 24
          Height = 13
        end
        object ED_F0: TQVDBEdit
          Left = 32
          Top = 90
          Width = 62
          Height = 21
          TabOrder = 18
        end
        object U_F0: TQVDBUnitsLabel
          Left = 98
          Top = 94
          Width = 30
          Height = 13
        end
        object L_Fel: TQVDBCaptionLabel
          Left = 160
          Top = 94
          Width = 24
          Height = 13
        end
        object ED_Fel: TQVDBEdit
          Left = 188
          Top = 90
          Width = 62
          Height = 21
          TabOrder = 19
        end
        object U_Fel: TQVDBUnitsLabel
          Left = 254
          Top = 94
          Width = 30
          Height = 13
        end
        object L_V0L: TQVDBCaptionLabel
          Left = 4
          Top = 113
          Width = 24
          Height = 13
        end
        object ED_V0L: TQVDBEdit
          Left = 32
          Top = 109
          Width = 62
          Height = 21
          TabOrder = 20
        end
        object U_V0L: TQVDBUnitsLabel
          Left = 98
          Top = 113
          Width = 30
          Height = 13
        end
        object L_VelL: TQVDBCaptionLabel
          Left = 160
          Top = 113
          Width = 24
          Height = 13
        end
        object ED_VelL: TQVDBEdit
          Left = 188
          Top = 109
          Width = 62
          Height = 21
          TabOrder = 21
        end
        object U_VelL: TQVDBUnitsLabel
          Left = 254
          Top = 113
          Width = 30
          Height = 13
        end
        object L_M0: TQVDBCaptionLabel
          Left = 4
          Top = 132
          Width = 24
          Height = 13
        end
        object ED_M0: TQVDBEdit
          Left = 32
          Top = 128
          Width = 62
          Height = 21
          TabOrder = 22
        end
        object U_M0: TQVDBUnitsLabel
          Left = 98
          Top = 132
          Width = 30
          Height = 13
        end
        object L_Mel: TQVDBCaptionLabel
          Left = 160
          Top = 132
          Width = 24
          Height = 13
        end
        object ED_Mel: TQVDBEdit
          Left = 188
          Top = 128
          Width = 62
          Height = 21
          TabOrder = 23
        end
        object U_Mel: TQVDBUnitsLabel
          Left = 254
          Top = 132
          Width = 30
          Height = 13
        end
      end
      object GB_Connections: TGroupBox
        Left = 4
        Top = 222
        Width = 234
        Height = 200
        Caption = 'Warianty podłączenia'
        TabOrder = 9
        object P_Conn: TPanel
          Left = 6
          Top = 16
          Width = 222
          Height = 178
          BevelOuter = bvLowered
          TabOrder = 0
        end
      end
    end
    object P_Page1: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 443
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 1
      Visible = False
      object L_Tz: TQVDBCaptionLabel
        Left = 4
        Top = 8
        Width = 24
        Height = 13
      end
      object ED_Tz: TQVDBEdit
        Left = 32
        Top = 4
        Width = 60
        Height = 21
        TabOrder = 24
      end
      object U_Tz: TQVDBUnitsLabel
        Left = 96
        Top = 8
        Width = 30
        Height = 13
      end
      object L_Tp: TQVDBCaptionLabel
        Left = 140
        Top = 8
        Width = 24
        Height = 13
      end
      object ED_Tp: TQVDBEdit
        Left = 168
        Top = 4
        Width = 60
        Height = 21
        TabOrder = 25
      end
      object U_Tp: TQVDBUnitsLabel
        Left = 232
        Top = 8
        Width = 30
        Height = 13
      end
      object L_Ti: TQVDBCaptionLabel
        Left = 276
        Top = 8
        Width = 24
        Height = 13
      end
      object ED_Ti: TQVDBEdit
        Left = 304
        Top = 4
        Width = 60
        Height = 21
        TabOrder = 26
      end
      object U_Ti: TQVDBUnitsLabel
        Left = 368
        Top = 8
        Width = 30
        Height = 13
      end
      object L_CatSymbolTemplate: TQVDBCaptionLabel
        Left = 4
        Top = 34
        Width = 170
        Height = 13
      end
      object ED_CatSymbolTemplate: TQVDBEdit
        Left = 178
        Top = 30
        Width = 200
        Height = 21
        TabOrder = 27
      end
      object P_Sizes: TPanel
        Left = 4
        Top = 56
        Width = 558
        Height = 383
        Anchors = [akLeft, akTop, akRight, akBottom]
        BevelOuter = bvLowered
        TabOrder = 9
      end
    end
    object P_Page2: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 443
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 2
      Visible = False
    end
  end
  object QVTabSet: TQVTabSet
    Left = 0
    Top = 499
    Width = 566
    Height = 21
    Align = alBottom
    Tabs.Strings = (
    'Podstawowe dane'
    'Wielkości'
    'Dokumentacja')
    TabIndex = 0
    OnChange = QVTabSetChange
  end
end
