object FCatPipe: TF_CatPipeItem
  Tag = 301
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Informacja o rurach'
  ClientHeight = 520
  ClientWidth = 600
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
    Width = 516
    Height = 21
    TabOrder = 3
  end
  object Notebook: TPanel
    Left = 0
    Top = 56
    Width = 600
    Height = 443
    BevelOuter = bvNone
    TabOrder = 10
    object P_Page0: TPanel
      Left = 0
      Top = 0
      Width = 600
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
        Width = 150
        Height = 21
        TabOrder = 1
      end
      object L_Material: TQVDBCaptionLabel
        Left = 236
        Top = 6
        Width = 60
        Height = 13
      end
      object ED_Material: TQVDBEdit
        Left = 300
        Top = 2
        Width = 120
        Height = 21
      end
      object L_Family: TQVDBCaptionLabel
        Left = 428
        Top = 6
        Width = 60
        Height = 13
      end
      object ED_Family: TQVDBEdit
        Left = 492
        Top = 2
        Width = 100
        Height = 21
      end
      object CHB_Visible: TQVDBCheckBox
        Left = 4
        Top = 28
        Width = 120
        Height = 17
      end
      object GB_Physical: TGroupBox
        Left = 4
        Top = 48
        Width = 590
        Height = 46
        Anchors = [akLeft, akTop, akRight]
        Caption = 'Właściwości fizyczne'
        TabOrder = 3
        object L_Ro: TQVDBCaptionLabel
          Left = 6
          Top = 20
          Width = 30
          Height = 13
        end
        object ED_Ro: TQVDBEdit
          Left = 40
          Top = 16
          Width = 70
          Height = 21
        end
        object L_Lambda: TQVDBCaptionLabel
          Left = 150
          Top = 20
          Width = 50
          Height = 13
        end
        object ED_Lambda: TQVDBEdit
          Left = 204
          Top = 16
          Width = 70
          Height = 21
        end
        object L_Kmm: TQVDBCaptionLabel
          Left = 310
          Top = 20
          Width = 20
          Height = 13
        end
        object ED_Kmm: TQVDBEdit
          Left = 334
          Top = 16
          Width = 70
          Height = 21
        end
        object L_Alfa: TQVDBCaptionLabel
          Left = 440
          Top = 20
          Width = 40
          Height = 13
        end
        object ED_Alfa: TQVDBEdit
          Left = 484
          Top = 16
          Width = 70
          Height = 21
        end
      end
      object GB_Strength: TGroupBox
        Left = 4
        Top = 126
        Width = 590
        Height = 70
        Caption = 'Właściwości wytrzymałościowe'
        TabOrder = 4
        object L_TRmax: TQVDBCaptionLabel
          Left = 6
          Top = 20
          Width = 40
          Height = 13
        end
        object ED_TRmax: TQVDBEdit
          Left = 50
          Top = 16
          Width = 60
          Height = 21
        end
        object U_TRmax: TQVDBUnitsLabel
          Left = 114
          Top = 20
          Width = 50
          Height = 13
        end
        object L_Tmax: TQVDBCaptionLabel
          Left = 180
          Top = 20
          Width = 40
          Height = 13
        end
        object ED_Tmax: TQVDBEdit
          Left = 224
          Top = 16
          Width = 60
          Height = 21
        end
        object U_Tmax: TQVDBUnitsLabel
          Left = 288
          Top = 20
          Width = 50
          Height = 13
        end
        object L_PRmax: TQVDBCaptionLabel
          Left = 360
          Top = 20
          Width = 40
          Height = 13
        end
        object ED_PRmax: TQVDBEdit
          Left = 404
          Top = 16
          Width = 60
          Height = 21
        end
        object U_PRmax: TQVDBUnitsLabel
          Left = 468
          Top = 20
          Width = 50
          Height = 13
        end
        object L_TRmin: TQVDBCaptionLabel
          Left = 6
          Top = 46
          Width = 40
          Height = 13
        end
        object ED_TRmin: TQVDBEdit
          Left = 50
          Top = 42
          Width = 60
          Height = 21
        end
        object U_TRmin: TQVDBUnitsLabel
          Left = 114
          Top = 46
          Width = 50
          Height = 13
        end
        object L_Tmin: TQVDBCaptionLabel
          Left = 180
          Top = 46
          Width = 40
          Height = 13
        end
        object ED_Tmin: TQVDBEdit
          Left = 224
          Top = 42
          Width = 60
          Height = 21
        end
        object U_Tmin: TQVDBUnitsLabel
          Left = 288
          Top = 46
          Width = 50
          Height = 13
        end
        object L_Pmax: TQVDBCaptionLabel
          Left = 360
          Top = 46
          Width = 40
          Height = 13
        end
        object ED_Pmax: TQVDBEdit
          Left = 404
          Top = 42
          Width = 60
          Height = 21
        end
        object U_Pmax: TQVDBUnitsLabel
          Left = 468
          Top = 46
          Width = 50
          Height = 13
        end
      end
      object GB_Usage: TGroupBox
        Left = 4
        Top = 200
        Width = 590
        Height = 66
        Caption = 'Zakres stosowania'
        TabOrder = 5
        object CHB_CHInst: TQVDBCheckBox
          Left = 6
          Top = 16
          Width = 190
          Height = 17
        end
        object CHB_H2OCWInst: TQVDBCheckBox
          Left = 200
          Top = 16
          Width = 190
          Height = 17
        end
        object CHB_H2OHWInst: TQVDBCheckBox
          Left = 394
          Top = 16
          Width = 190
          Height = 17
        end
        object CHB_FloorInst: TQVDBCheckBox
          Left = 6
          Top = 40
          Width = 96
          Height = 17
        end
        object CHB_GlicolEtyl: TQVDBCheckBox
          Left = 104
          Top = 40
          Width = 110
          Height = 17
        end
        object CHB_GlicolPop: TQVDBCheckBox
          Left = 216
          Top = 40
          Width = 110
          Height = 17
        end
        object CHB_Water: TCheckBox
          Left = 330
          Top = 40
          Width = 60
          Height = 17
          Caption = 'Woda'
          Checked = True
        end
        object CHB_NeedOreder: TQVDBCheckBox
          Left = 394
          Top = 40
          Width = 90
          Height = 17
        end
        object CHB_Removed: TQVDBCheckBox
          Left = 488
          Top = 40
          Width = 96
          Height = 17
        end
      end
      object BTN_ConnSets: TButton
        Left = 4
        Top = 98
        Width = 110
        Height = 23
        Caption = 'Zestawy przyłączy'
      end
      object BTN_Fitt2: TButton
        Left = 120
        Top = 98
        Width = 110
        Height = 23
        Caption = 'Kształtki'
      end
      object P_DnItems: TPanel
        Left = 4
        Top = 270
        Width = 590
        Height = 169
        BevelOuter = bvLowered
        TabOrder = 9
      end
    end
    object P_Page1: TPanel
      Left = 0
      Top = 0
      Width = 600
      Height = 443
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 1
      Visible = False
      object L_Horizontal: TLabel
        Left = 4
        Top = 6
        Width = 200
        Height = 13
        Caption = 'Rury poziome'
      end
      object L_C1H: TQVDBCaptionLabel
        Left = 4
        Top = 28
        Width = 30
        Height = 13
      end
      object ED_C1H: TQVDBEdit
        Left = 38
        Top = 24
        Width = 70
        Height = 21
      end
      object L_C2H: TQVDBCaptionLabel
        Left = 4
        Top = 54
        Width = 30
        Height = 13
      end
      object ED_C2H: TQVDBEdit
        Left = 38
        Top = 50
        Width = 70
        Height = 21
      end
      object L_MH: TQVDBCaptionLabel
        Left = 4
        Top = 80
        Width = 30
        Height = 13
      end
      object ED_MH: TQVDBEdit
        Left = 38
        Top = 76
        Width = 70
        Height = 21
      end
      object L_Vertical: TLabel
        Left = 220
        Top = 6
        Width = 200
        Height = 13
        Caption = 'Rury pionowe'
      end
      object L_C1V: TQVDBCaptionLabel
        Left = 220
        Top = 28
        Width = 30
        Height = 13
      end
      object ED_C1V: TQVDBEdit
        Left = 254
        Top = 24
        Width = 70
        Height = 21
      end
      object L_C2V: TQVDBCaptionLabel
        Left = 220
        Top = 54
        Width = 30
        Height = 13
      end
      object ED_C2V: TQVDBEdit
        Left = 254
        Top = 50
        Width = 70
        Height = 21
      end
      object L_MV: TQVDBCaptionLabel
        Left = 220
        Top = 80
        Width = 30
        Height = 13
      end
      object ED_MV: TQVDBEdit
        Left = 254
        Top = 76
        Width = 70
        Height = 21
      end
      object BTN_Calc: TButton
        Left = 4
        Top = 110
        Width = 110
        Height = 23
        Caption = 'Policz'
      end
      object BTN_Transfer: TButton
        Left = 120
        Top = 110
        Width = 170
        Height = 23
        Caption = 'Przenieś wyniki obliczeń'
      end
    end
    object P_Page2: TPanel
      Left = 0
      Top = 0
      Width = 600
      Height = 443
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 2
      Visible = False
      object BTN_Dzt: TButton
        Left = 4
        Top = 4
        Width = 110
        Height = 23
        Caption = 'Armatura'
        OnClick = BTN_DztClick
      end
      object BTN_Fitt: TButton
        Left = 118
        Top = 4
        Width = 110
        Height = 23
        Caption = 'Kształtki'
      end
      object BTN_Conn: TButton
        Left = 232
        Top = 4
        Width = 110
        Height = 23
        Caption = 'Połączenia'
      end
      object BTN_Sets: TButton
        Left = 346
        Top = 4
        Width = 110
        Height = 23
        Caption = 'Zestawy'
      end
      object GB_Conn: TGroupBox
        Left = 4
        Top = 34
        Width = 590
        Height = 100
        Caption = 'Połączenia'
        TabOrder = 5
        object L_PipesConn: TQVDBCaptionLabel
          Left = 6
          Top = 20
          Width = 120
          Height = 13
        end
        object CB_PipesConn: TQVDBLookUpComboBox
          Left = 130
          Top = 16
          Width = 170
          Height = 21
        end
        object L_AccessConn: TQVDBCaptionLabel
          Left = 306
          Top = 20
          Width = 110
          Height = 13
        end
        object CB_AccessConn: TQVDBLookUpComboBox
          Left = 420
          Top = 16
          Width = 160
          Height = 21
        end
        object L_BetaConn: TQVDBCaptionLabel
          Left = 6
          Top = 48
          Width = 120
          Height = 13
        end
        object ED_BetaConn: TQVDBEdit
          Left = 130
          Top = 44
          Width = 60
          Height = 21
        end
        object L_DnCollarMin: TQVDBCaptionLabel
          Left = 306
          Top = 48
          Width = 160
          Height = 13
        end
        object CB_DnCollarMin: TQVDBLookUpComboBox
          Left = 470
          Top = 44
          Width = 80
          Height = 21
        end
        object CHB_HasConnData: TQVDBCheckBox
          Left = 6
          Top = 72
          Width = 250
          Height = 17
        end
      end
      object CHB_G_DN_DW: TQVDBCheckBox
        Left = 4
        Top = 140
        Width = 250
        Height = 17
      end
      object BTN_CopyOptions: TButton
        Left = 4
        Top = 164
        Width = 170
        Height = 23
        Caption = 'Kopiuj opcje występowania'
      end
    end
    object P_Page3: TPanel
      Left = 0
      Top = 0
      Width = 600
      Height = 443
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 3
      Visible = False
    end
    object P_Page4: TPanel
      Left = 0
      Top = 0
      Width = 600
      Height = 443
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 4
      Visible = False
    end
    object P_Page5: TPanel
      Left = 0
      Top = 0
      Width = 600
      Height = 443
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 5
      Visible = False
    end
  end
  object QVTabSet: TQVTabSet
    Left = 0
    Top = 499
    Width = 600
    Height = 21
    Align = alBottom
    Tabs.Strings = (
    'Podstawowe dane'
    'Charakterystyka cieplna'
    'Armatura i kształtki'
    'System połączeń'
    'System ogrzewania podłogowego'
    'Dokumentacja')
    TabIndex = 0
    OnChange = QVTabSetChange
  end
end
