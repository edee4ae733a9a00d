object F_CatMatRItem: TF_CatMatRItem
  Tag = 601
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Charakterystyka warstwy o budowie niejednorodnej'
  ClientHeight = 432
  ClientWidth = 600
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnResize = FormResize
  object Notebook: TPanel
    Left = 0
    Top = 0
    Width = 600
    Height = 411
    BevelOuter = bvNone
    TabOrder = 0
    object P_Page0: TPanel
      Left = 0
      Top = 0
      Width = 600
      Height = 411
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 0
      object L_Symbol: TQVDBCaptionLabel
        Left = 4
        Top = 8
        Width = 70
        Height = 13
      end
      object ED_Symbol: TQVDBEdit
        Left = 78
        Top = 4
        Width = 120
        Height = 21
        TabOrder = 0
      end
      object L_Producer: TQVDBCaptionLabel
        Left = 260
        Top = 8
        Width = 60
        Height = 13
      end
      object ED_Producer: TQVDBEdit
        Left = 324
        Top = 4
        Width = 140
        Height = 21
        TabOrder = 1
      end
      object SB_ProducerInfo: TSpeedButton
        Left = 488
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
        Width = 505
        Height = 21
        Anchors = [akLeft, akTop, akRight]
        TabOrder = 2
      end
      object L_Typ: TQVDBCaptionLabel
        Left = 4
        Top = 60
        Width = 70
        Height = 13
      end
      object CB_Typ: TQVDBLookUpComboBox
        Left = 78
        Top = 56
        Width = 250
        Height = 21
        TabOrder = 3
      end
      object CHB_NeedOrder: TQVDBCheckBox
        Left = 4
        Top = 84
        Width = 140
        Height = 17
        TabOrder = 4
      end
      object CHB_Removed: TQVDBCheckBox
        Left = 149
        Top = 84
        Width = 140
        Height = 17
        TabOrder = 5
      end
      object CHB_Visible: TQVDBCheckBox
        Left = 294
        Top = 84
        Width = 110
        Height = 17
        TabOrder = 6
      end
      object CHB_Predefinied: TQVDBCheckBox
        Left = 439
        Top = 84
        Width = 140
        Height = 17
        Anchors = [akTop, akRight]
        TabOrder = 7
      end
      object GB_Physical: TGroupBox
        Left = 4
        Top = 108
        Width = 592
        Height = 190
        Anchors = [akLeft, akTop, akRight]
        Caption = 'Podstawowe parametry fizyczne'
        TabOrder = 8
        object L_RSW: TQVDBCaptionLabel
          Left = 6
          Top = 20
          Width = 300
          Height = 13
        end
        object ED_RSW: TQVDBEdit
          Left = 310
          Top = 16
          Width = 90
          Height = 21
          TabOrder = 9
        end
        object U_RSW: TQVDBUnitsLabel
          Left = 404
          Top = 20
          Width = 80
          Height = 13
        end
        object L_RW: TQVDBCaptionLabel
          Left = 6
          Top = 44
          Width = 300
          Height = 13
        end
        object ED_RW: TQVDBEdit
          Left = 310
          Top = 40
          Width = 90
          Height = 21
          TabOrder = 10
        end
        object U_RW: TQVDBUnitsLabel
          Left = 404
          Top = 44
          Width = 80
          Height = 13
        end
        object L_Ro: TQVDBCaptionLabel
          Left = 6
          Top = 68
          Width = 300
          Height = 13
        end
        object ED_Ro: TQVDBEdit
          Left = 310
          Top = 64
          Width = 90
          Height = 21
          TabOrder = 11
        end
        object U_Ro: TQVDBUnitsLabel
          Left = 404
          Top = 68
          Width = 80
          Height = 13
        end
        object L_CW: TQVDBCaptionLabel
          Left = 6
          Top = 92
          Width = 300
          Height = 13
        end
        object ED_CW: TQVDBEdit
          Left = 310
          Top = 88
          Width = 90
          Height = 21
          TabOrder = 12
        end
        object U_CW: TQVDBUnitsLabel
          Left = 404
          Top = 92
          Width = 80
          Height = 13
        end
        object L_RPary: TQVDBCaptionLabel
          Left = 6
          Top = 116
          Width = 300
          Height = 13
        end
        object ED_RPary: TQVDBEdit
          Left = 310
          Top = 112
          Width = 90
          Height = 21
          TabOrder = 13
        end
        object U_RPary: TQVDBUnitsLabel
          Left = 404
          Top = 116
          Width = 80
          Height = 13
        end
        object L_D: TQVDBCaptionLabel
          Left = 6
          Top = 140
          Width = 300
          Height = 13
        end
        object ED_D: TQVDBEdit
          Left = 310
          Top = 136
          Width = 90
          Height = 21
          TabOrder = 14
        end
        object U_D: TQVDBUnitsLabel
          Left = 404
          Top = 140
          Width = 80
          Height = 13
        end
        object L_Roughness: TQVDBCaptionLabel
          Left = 6
          Top = 164
          Width = 300
          Height = 13
        end
        object CB_Roughness: TQVDBLookUpComboBox
          Left = 310
          Top = 160
          Width = 160
          Height = 21
          TabOrder = 15
        end
      end
      object GB_Optical: TGroupBox
        Left = 4
        Top = 300
        Width = 592
        Height = 106
        Anchors = [akLeft, akTop, akRight]
        Caption = 'Parametry optyczne'
        TabOrder = 16
        object L_AbsS: TQVDBCaptionLabel
          Left = 6
          Top = 20
          Width = 220
          Height = 13
        end
        object ED_AbsS: TQVDBEdit
          Left = 230
          Top = 16
          Width = 60
          Height = 21
          TabOrder = 17
        end
        object L_AbsT: TQVDBCaptionLabel
          Left = 6
          Top = 42
          Width = 220
          Height = 13
        end
        object ED_AbsT: TQVDBEdit
          Left = 230
          Top = 38
          Width = 60
          Height = 21
          TabOrder = 18
        end
        object L_Trans: TQVDBCaptionLabel
          Left = 6
          Top = 64
          Width = 220
          Height = 13
        end
        object ED_Trans: TQVDBEdit
          Left = 230
          Top = 60
          Width = 60
          Height = 21
          TabOrder = 19
        end
        object L_TransS: TQVDBCaptionLabel
          Left = 6
          Top = 86
          Width = 220
          Height = 13
        end
        object ED_TransS: TQVDBEdit
          Left = 230
          Top = 82
          Width = 60
          Height = 21
          TabOrder = 20
        end
        object L_Ref: TQVDBCaptionLabel
          Left = 302
          Top = 20
          Width = 190
          Height = 13
        end
        object ED_Ref: TQVDBEdit
          Left = 496
          Top = 16
          Width = 60
          Height = 21
          TabOrder = 21
        end
        object L_RefFactor: TQVDBCaptionLabel
          Left = 302
          Top = 42
          Width = 190
          Height = 13
        end
        object ED_RefFactor: TQVDBEdit
          Left = 496
          Top = 38
          Width = 60
          Height = 21
          TabOrder = 22
        end
        object L_ShadingFactor: TQVDBCaptionLabel
          Left = 302
          Top = 64
          Width = 190
          Height = 13
        end
        object ED_ShadingFactor: TQVDBEdit
          Left = 496
          Top = 60
          Width = 60
          Height = 21
          TabOrder = 23
        end
      end
    end
    object P_Page1: TPanel
      Left = 0
      Top = 0
      Width = 600
      Height = 411
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 1
      Visible = False
    end
  end
  object QVTabSet: TQVTabSet
    Left = 0
    Top = 411
    Width = 600
    Height = 21
    Align = alBottom
    Tabs.Strings = (
      'Podstawowe dane'
      'Dokumentacja')
    TabIndex = 0
    OnChange = QVTabSetChange
  end
end
