object FCatDZT: TF_CatDztItem
  Tag = 311
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Informacja o armaturze'
  ClientHeight = 560
  ClientWidth = 566
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  OnCreate = FormCreate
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
    TabOrder = 2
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
    TabOrder = 4
  end
  object SB_ProducerInfo: TSpeedButton
    Left = 446
    Top = 4
    Width = 21
    Height = 21
    Hint = '|Informacja o producencie.'
    Caption = 'i'
    Enabled = False
    ShowHint = True
    OnClick = SB_ProducerInfoClick
  end
  object L_Description: TQVDBCaptionLabel
    Left = 4
    Top = 32
    Width = 70
    Height = 13
  end
  object MB_Description: TQVDBMemo
    Left = 78
    Top = 30
    Width = 482
    Height = 40
    TabOrder = 7
  end
  object Notebook: TPanel
    Left = 0
    Top = 71
    Width = 566
    Height = 468
    BevelOuter = bvNone
    TabOrder = 8
    object P_Page0: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 440
      BevelOuter = bvNone
      TabOrder = 9
      Align = alClient
      object SB_Page0: TScrollBox
        Left = 0
        Top = 0
        Width = 566
        Height = 440
        Align = alClient
        BorderStyle = bsNone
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
          Width = 300
          Height = 21
          TabOrder = 11
        end
        object L_Material: TQVDBCaptionLabel
          Left = 4
          Top = 32
          Width = 70
          Height = 13
        end
        object ED_Material: TQVDBEdit
          Left = 78
          Top = 28
          Width = 150
          Height = 21
          TabOrder = 13
        end
        object GB_Strength: TGroupBox
          Left = 4
          Top = 54
          Width = 180
          Height = 164
          Caption = 'Właściwości wytrzymałościowe'
          TabOrder = 3
          object L_TRmax: TQVDBCaptionLabel
            Left = 6
            Top = 20
            Width = 50
            Height = 13
          end
          object ED_TRmax: TQVDBEdit
            Left = 60
            Top = 16
            Width = 50
            Height = 21
            TabOrder = 15
          end
          object U_TRmax: TQVDBUnitsLabel
            Left = 114
            Top = 20
            Width = 40
            Height = 13
          end
          object L_Tmax: TQVDBCaptionLabel
            Left = 6
            Top = 44
            Width = 50
            Height = 13
          end
          object ED_Tmax: TQVDBEdit
            Left = 60
            Top = 40
            Width = 50
            Height = 21
            TabOrder = 18
          end
          object U_Tmax: TQVDBUnitsLabel
            Left = 114
            Top = 44
            Width = 40
            Height = 13
          end
          object L_TRmin: TQVDBCaptionLabel
            Left = 6
            Top = 68
            Width = 50
            Height = 13
          end
          object ED_TRmin: TQVDBEdit
            Left = 60
            Top = 64
            Width = 50
            Height = 21
            TabOrder = 21
          end
          object U_TRmin: TQVDBUnitsLabel
            Left = 114
            Top = 68
            Width = 40
            Height = 13
          end
          object L_Tmin: TQVDBCaptionLabel
            Left = 6
            Top = 92
            Width = 50
            Height = 13
          end
          object ED_Tmin: TQVDBEdit
            Left = 60
            Top = 88
            Width = 50
            Height = 21
            TabOrder = 24
          end
          object U_Tmin: TQVDBUnitsLabel
            Left = 114
            Top = 92
            Width = 40
            Height = 13
          end
          object L_PRmax: TQVDBCaptionLabel
            Left = 6
            Top = 116
            Width = 50
            Height = 13
          end
          object ED_PRmax: TQVDBEdit
            Left = 60
            Top = 112
            Width = 50
            Height = 21
            TabOrder = 27
          end
          object U_PRmax: TQVDBUnitsLabel
            Left = 114
            Top = 116
            Width = 40
            Height = 13
          end
          object L_Pmax: TQVDBCaptionLabel
            Left = 6
            Top = 140
            Width = 50
            Height = 13
          end
          object ED_Pmax: TQVDBEdit
            Left = 60
            Top = 136
            Width = 50
            Height = 21
            TabOrder = 30
          end
          object U_Pmax: TQVDBUnitsLabel
            Left = 114
            Top = 140
            Width = 40
            Height = 13
          end
        end
        object GB_Scope: TGroupBox
          Left = 188
          Top = 54
          Width = 180
          Height = 120
          Caption = 'Zakres stosowania'
          TabOrder = 4
          object CB_H2O: TCheckBox
            Left = 8
            Top = 16
            Width = 164
            Height = 17
            Caption = 'Woda'
            State = cbChecked
            OnClick = CB_H2OClick
            TabOrder = 32
          end
          object CB_GlicolPop: TQVDBCheckBox
            Left = 8
            Top = 36
            Width = 164
            Height = 17
            TabOrder = 33
          end
          object CB_GlicolEtyl: TQVDBCheckBox
            Left = 8
            Top = 56
            Width = 164
            Height = 17
            TabOrder = 34
          end
          object CB_NeedOrder: TQVDBCheckBox
            Left = 8
            Top = 76
            Width = 164
            Height = 17
            TabOrder = 35
          end
          object CB_Removed: TQVDBCheckBox
            Left = 8
            Top = 96
            Width = 164
            Height = 17
            TabOrder = 36
          end
        end
        object GB_Location: TGroupBox
          Left = 372
          Top = 54
          Width = 190
          Height = 150
          Caption = 'Lokalizacja'
          TabOrder = 5
          object CB_CHSupply: TQVDBCheckBox
            Left = 8
            Top = 16
            Width = 180
            Height = 17
            TabOrder = 37
          end
          object CB_CHReturn: TQVDBCheckBox
            Left = 8
            Top = 34
            Width = 180
            Height = 17
            TabOrder = 38
          end
          object CB_CHSupplyOrReturn: TQVDBCheckBox
            Left = 8
            Top = 52
            Width = 180
            Height = 17
            TabOrder = 39
          end
          object CB_H2OCW: TQVDBCheckBox
            Left = 8
            Top = 70
            Width = 180
            Height = 17
            TabOrder = 40
          end
          object CB_H2OHW: TQVDBCheckBox
            Left = 8
            Top = 88
            Width = 180
            Height = 17
            TabOrder = 41
          end
          object CB_H2OCyr: TQVDBCheckBox
            Left = 8
            Top = 106
            Width = 180
            Height = 17
            TabOrder = 42
          end
          object CB_OnCUPipeConn: TQVDBCheckBox
            Left = 8
            Top = 124
            Width = 180
            Height = 17
            TabOrder = 43
          end
        end
        object GB_Properties: TGroupBox
          Left = 4
          Top = 222
          Width = 180
          Height = 130
          Caption = 'Cechy'
          TabOrder = 6
          object CB_coReduction: TQVDBCheckBox
            Left = 8
            Top = 16
            Width = 164
            Height = 17
            TabOrder = 44
          end
          object CB_coExtension: TQVDBCheckBox
            Left = 8
            Top = 34
            Width = 164
            Height = 17
            TabOrder = 45
          end
          object CB_coPSignal: TQVDBCheckBox
            Left = 8
            Top = 52
            Width = 164
            Height = 17
            TabOrder = 46
          end
          object CB_coDnDown: TQVDBCheckBox
            Left = 8
            Top = 70
            Width = 164
            Height = 17
            TabOrder = 47
          end
          object CB_coDNUp: TQVDBCheckBox
            Left = 8
            Top = 88
            Width = 164
            Height = 17
            TabOrder = 48
          end
          object CB_coAddPTodPSt: TQVDBCheckBox
            Left = 8
            Top = 106
            Width = 164
            Height = 17
            TabOrder = 49
          end
        end
        object GB_AddProperties: TGroupBox
          Left = 188
          Top = 222
          Width = 374
          Height = 130
          Caption = 'Dodatkowe cechy'
          TabOrder = 7
          object CB_coAddXp: TQVDBCheckBox
            Left = 8
            Top = 16
            Width = 180
            Height = 17
            TabOrder = 50
          end
          object CB_coXpFKv: TQVDBCheckBox
            Left = 8
            Top = 34
            Width = 180
            Height = 17
            TabOrder = 51
          end
          object CB_coXpFQ: TQVDBCheckBox
            Left = 8
            Top = 52
            Width = 180
            Height = 17
            TabOrder = 52
          end
          object CB_coSmoothdPReg: TQVDBCheckBox
            Left = 8
            Top = 70
            Width = 180
            Height = 17
            TabOrder = 53
          end
          object CB_coSmoothKvReg: TQVDBCheckBox
            Left = 8
            Top = 88
            Width = 180
            Height = 17
            TabOrder = 54
          end
          object CB_coCheckQrange: TQVDBCheckBox
            Left = 8
            Top = 106
            Width = 180
            Height = 17
            TabOrder = 55
          end
          object CB_coXpUnitProcdP: TQVDBCheckBox
            Left = 188
            Top = 16
            Width = 180
            Height = 17
            TabOrder = 56
          end
          object CB_coRegXp: TQVDBCheckBox
            Left = 188
            Top = 34
            Width = 180
            Height = 17
            TabOrder = 57
          end
          object CB_coSmoothQReg: TQVDBCheckBox
            Left = 188
            Top = 52
            Width = 180
            Height = 17
            TabOrder = 58
          end
          object CB_coInsertInRes: TQVDBCheckBox
            Left = 188
            Top = 70
            Width = 180
            Height = 17
            TabOrder = 59
          end
          object CB_Visible: TQVDBCheckBox
            Left = 188
            Top = 88
            Width = 180
            Height = 17
            TabOrder = 60
          end
        end
        object L_Conn1Type: TQVDBCaptionLabel
          Left = 4
          Top = 360
          Width = 130
          Height = 13
        end
        object CB_Conn1Type: TQVDBLookUpComboBox
          Left = 4
          Top = 376
          Width = 130
          Height = 21
          TabOrder = 62
        end
        object L_Conn2Type: TQVDBCaptionLabel
          Left = 144
          Top = 360
          Width = 130
          Height = 13
        end
        object CB_Conn2Type: TQVDBLookUpComboBox
          Left = 144
          Top = 376
          Width = 130
          Height = 21
          TabOrder = 64
        end
        object L_Conn3Type: TQVDBCaptionLabel
          Left = 284
          Top = 360
          Width = 130
          Height = 13
        end
        object CB_Conn3Type: TQVDBLookUpComboBox
          Left = 284
          Top = 376
          Width = 130
          Height = 21
          TabOrder = 66
        end
        object L_Conn4Type: TQVDBCaptionLabel
          Left = 424
          Top = 360
          Width = 130
          Height = 13
        end
        object CB_Conn4Type: TQVDBLookUpComboBox
          Left = 424
          Top = 376
          Width = 130
          Height = 21
          TabOrder = 68
        end
        object L_SRSymbol: TQVDBCaptionLabel
          Left = 4
          Top = 406
          Width = 110
          Height = 13
        end
        object ED_SRSymbol: TQVDBEdit
          Left = 118
          Top = 402
          Width = 120
          Height = 21
          TabOrder = 70
        end
        object L_MatSetSymbol: TQVDBCaptionLabel
          Left = 250
          Top = 406
          Width = 90
          Height = 13
        end
        object ED_MatSetSymbol: TQVDBEdit
          Left = 344
          Top = 402
          Width = 120
          Height = 21
          TabOrder = 72
        end
        object L_PrefConnSymbol: TQVDBCaptionLabel
          Left = 4
          Top = 434
          Width = 110
          Height = 13
        end
        object ED_PrefConnSymbol: TQVDBEdit
          Left = 118
          Top = 430
          Width = 120
          Height = 21
          TabOrder = 74
        end
        object L_PrefConnSymbol16: TQVDBCaptionLabel
          Left = 250
          Top = 434
          Width = 90
          Height = 13
        end
        object ED_PrefConnSymbol16: TQVDBEdit
          Left = 344
          Top = 430
          Width = 120
          Height = 21
          TabOrder = 75
        end
        object Pic_CatItem: TCatPictureWnd
          Left = 472
          Top = 402
          Width = 90
          Height = 70
          TabOrder = 73
        end
        object L_AddFitt: TLabel
          Left = 4
          Top = 430
          Width = 120
          Height = 13
          Caption = 'Dołącz dodatkowo'
        end
        object P_AddFittItems: TPanel
          Left = 4
          Top = 446
          Width = 300
          Height = 50
          BevelOuter = bvNone
          TabOrder = 75
          BevelOuter = bvLowered
        end
        object Pic_AddFitt: TCatPictureWnd
          Left = 310
          Top = 446
          Width = 90
          Height = 50
          TabOrder = 76
        end
      end
    end
    object P_Page1: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 440
      BevelOuter = bvNone
      TabOrder = 77
      Align = alClient
      Visible = False
      object P_DnItems: TPanel
        Left = 4
        Top = 4
        Width = 558
        Height = 200
        BevelOuter = bvNone
        TabOrder = 78
        Caption = ' Średnice armatury'
        BevelOuter = bvLowered
      end
      object L_ActivePresetsDn: TQVDBTextLabel
        Left = 4
        Top = 208
        Width = 200
        Height = 13
        Caption = 'Nastawy dla dn'
      end
      object P_Presets: TPanel
        Left = 4
        Top = 224
        Width = 558
        Height = 200
        BevelOuter = bvNone
        TabOrder = 80
        Caption = ' Nastawy'
        BevelOuter = bvLowered
      end
    end
    object P_Page2: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 440
      BevelOuter = bvNone
      TabOrder = 81
      Align = alClient
      Visible = False
      object L_TdisStart: TQVDBCaptionLabel
        Left = 4
        Top = 8
        Width = 90
        Height = 13
      end
      object ED_TdisStart: TQVDBEdit
        Left = 98
        Top = 4
        Width = 60
        Height = 21
        TabOrder = 83
      end
      object U_TdisStart: TQVDBUnitsLabel
        Left = 162
        Top = 8
        Width = 40
        Height = 13
      end
      object L_Tdis: TQVDBCaptionLabel
        Left = 4
        Top = 32
        Width = 90
        Height = 13
      end
      object ED_Tdis: TQVDBEdit
        Left = 98
        Top = 28
        Width = 60
        Height = 21
        TabOrder = 86
      end
      object U_Tdis: TQVDBUnitsLabel
        Left = 162
        Top = 32
        Width = 40
        Height = 13
      end
      object L_Xpo: TQVDBCaptionLabel
        Left = 280
        Top = 8
        Width = 90
        Height = 13
      end
      object ED_Xpo: TQVDBEdit
        Left = 374
        Top = 4
        Width = 60
        Height = 21
        TabOrder = 89
      end
      object U_Xpo: TQVDBUnitsLabel
        Left = 438
        Top = 8
        Width = 40
        Height = 13
      end
      object L_dPcwhwmax: TQVDBCaptionLabel
        Left = 280
        Top = 32
        Width = 90
        Height = 13
      end
      object ED_dPcwhwmax: TQVDBEdit
        Left = 374
        Top = 28
        Width = 60
        Height = 21
        TabOrder = 92
      end
      object U_dPcwhwmax: TQVDBUnitsLabel
        Left = 438
        Top = 32
        Width = 40
        Height = 13
      end
      object P_TcyrItems: TPanel
        Left = 4
        Top = 56
        Width = 558
        Height = 300
        BevelOuter = bvNone
        TabOrder = 94
        Caption = ' Nastawy temperatury'
        BevelOuter = bvLowered
      end
    end
    object P_Page3: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 440
      BevelOuter = bvNone
      TabOrder = 95
      Align = alClient
      Visible = False
      object L_BlockForDiagramSymbol: TQVDBCaptionLabel
        Left = 4
        Top = 8
        Width = 110
        Height = 13
      end
      object ED_BlockForDiagramSymbol: TQVDBEdit
        Left = 118
        Top = 4
        Width = 120
        Height = 21
        TabOrder = 97
      end
      object P_BlockForDiagram: TPanel
        Left = 4
        Top = 30
        Width = 270
        Height = 170
        BevelOuter = bvNone
        TabOrder = 98
        BevelOuter = bvLowered
      end
      object L_BlockForPlanSymbol: TQVDBCaptionLabel
        Left = 284
        Top = 8
        Width = 100
        Height = 13
      end
      object ED_BlockForPlanSymbol: TQVDBEdit
        Left = 388
        Top = 4
        Width = 120
        Height = 21
        TabOrder = 100
      end
      object P_BlockForPlan: TPanel
        Left = 284
        Top = 30
        Width = 270
        Height = 170
        BevelOuter = bvNone
        TabOrder = 101
        BevelOuter = bvLowered
      end
      object L_PictureSymbol: TQVDBCaptionLabel
        Left = 4
        Top = 212
        Width = 110
        Height = 13
      end
      object ED_PictureSymbol: TQVDBEdit
        Left = 118
        Top = 208
        Width = 120
        Height = 21
        TabOrder = 103
      end
      object P_Picture: TPanel
        Left = 4
        Top = 234
        Width = 550
        Height = 160
        BevelOuter = bvNone
        TabOrder = 104
        BevelOuter = bvLowered
      end
    end
    object P_Page4: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 440
      BevelOuter = bvNone
      TabOrder = 105
      Align = alClient
      Visible = False
    end
  end
  object QVTabSet: TQVTabSet
    Left = 0
    Top = 539
    Width = 566
    Height = 21
    Align = alBottom
    Tabs.Strings = (
    'Podstawowe dane'
    'Charakterystyka hydrauliczna'
    'Dodatkowe dane'
    'Rysunki'
    'Dokumentacja')
    TabIndex = 0
    OnChange = QVTabSetChange
  end
end
