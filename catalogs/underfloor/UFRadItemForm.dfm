object F_CatUFRadItem: TF_CatUFRadItem
  Tag = 819
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Konstrukcja grzejnika podlogowego'
  ClientHeight = 495
  ClientWidth = 570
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
    Width = 570
    Height = 474
    BevelOuter = bvNone
    TabOrder = 0
    object P_Page0: TPanel
      Left = 0
      Top = 0
      Width = 570
      Height = 474
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 0
      object L_Symbol: TQVDBCaptionLabel
        Left = 4
        Top = 8
        Width = 80
        Height = 13
      end
      object ED_Symbol: TQVDBEdit
        Left = 100
        Top = 4
        Width = 150
        Height = 21
        TabOrder = 1
      end
      object L_Producer: TQVDBCaptionLabel
        Left = 262
        Top = 8
        Width = 70
        Height = 13
      end
      object ED_Producer: TQVDBEdit
        Left = 362
        Top = 4
        Width = 179
        Height = 21
        TabOrder = 2
      end
      object SB_ProducerInfo: TSpeedButton
        Left = 545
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
        Width = 80
        Height = 13
      end
      object ED_Description: TQVDBEdit
        Left = 100
        Top = 30
        Width = 466
        Height = 21
        TabOrder = 4
      end
      object L_CatSymbol: TQVDBCaptionLabel
        Left = 4
        Top = 60
        Width = 80
        Height = 13
      end
      object ED_CatSymbol: TQVDBEdit
        Left = 100
        Top = 56
        Width = 150
        Height = 21
        TabOrder = 5
      end
      object L_HumCond: TQVDBCaptionLabel
        Left = 262
        Top = 60
        Width = 96
        Height = 13
      end
      object CB_HumCond: TQVDBLookUpComboBox
        Left = 362
        Top = 56
        Width = 204
        Height = 21
        TabOrder = 6
      end
      object L_CalcMethod: TQVDBCaptionLabel
        Left = 4
        Top = 86
        Width = 80
        Height = 13
      end
      object CB_CalcMethod: TQVDBLookUpComboBox
        Left = 100
        Top = 82
        Width = 150
        Height = 21
        TabOrder = 7
      end
      object L_ENRadiatorType: TQVDBCaptionLabel
        Left = 262
        Top = 86
        Width = 96
        Height = 13
      end
      object CB_ENRadiatorType: TQVDBLookUpComboBox
        Left = 362
        Top = 82
        Width = 204
        Height = 21
        TabOrder = 8
      end
      object CHB_NeedOrder: TQVDBCheckBox
        Left = 4
        Top = 108
        Width = 139
        Height = 17
        TabOrder = 9
      end
      object CHB_Removed: TQVDBCheckBox
        Left = 145
        Top = 108
        Width = 139
        Height = 17
        TabOrder = 10
      end
      object CHB_Visible: TQVDBCheckBox
        Left = 286
        Top = 108
        Width = 139
        Height = 17
        TabOrder = 11
      end
      object CHB_Predefinied: TQVDBCheckBox
        Left = 427
        Top = 108
        Width = 139
        Height = 17
        TabOrder = 12
      end
      object GB_EN: TGroupBox
        Left = 4
        Top = 130
        Width = 562
        Height = 46
        Caption = 'Elementy rozprowadzające ciepło'
        TabOrder = 16
        object L_ENL: TQVDBCaptionLabel
          Left = 8
          Top = 22
          Width = 70
          Height = 13
        end
        object ED_ENL: TQVDBEdit
          Left = 82
          Top = 18
          Width = 70
          Height = 21
          TabOrder = 13
        end
        object U_ENL: TQVDBUnitsLabel
          Left = 156
          Top = 22
          Width = 30
          Height = 13
        end
        object L_ENSWL: TQVDBCaptionLabel
          Left = 190
          Top = 22
          Width = 60
          Height = 13
        end
        object ED_ENSWL: TQVDBEdit
          Left = 254
          Top = 18
          Width = 70
          Height = 21
          TabOrder = 14
        end
        object U_ENSWL: TQVDBUnitsLabel
          Left = 328
          Top = 22
          Width = 30
          Height = 13
        end
        object L_ENLambdaWL: TQVDBCaptionLabel
          Left = 360
          Top = 22
          Width = 70
          Height = 13
        end
        object ED_ENLambdaWL: TQVDBEdit
          Left = 434
          Top = 18
          Width = 60
          Height = 21
          TabOrder = 15
        end
        object U_ENLambdaWL: TQVDBUnitsLabel
          Left = 498
          Top = 22
          Width = 35
          Height = 13
        end
      end
      object L_LayersTop: TLabel
        Left = 4
        Top = 182
        Width = 562
        Height = 13
        Caption = ' Warstwy występujące nad rurkami wraz z częścią warstwy, w której znajdują się rurki'
      end
      object P_LayersTop: TPanel
        Left = 4
        Top = 198
        Width = 562
        Height = 90
        BevelOuter = bvLowered
        TabOrder = 17
      end
      object L_PipeSymbol: TQVDBCaptionLabel
        Left = 4
        Top = 298
        Width = 80
        Height = 13
      end
      object ED_PipeSymbol: TQVDBEdit
        Left = 100
        Top = 294
        Width = 150
        Height = 21
        TabOrder = 18
      end
      object L_Location: TQVDBCaptionLabel
        Left = 262
        Top = 298
        Width = 70
        Height = 13
      end
      object CB_Location: TQVDBLookUpComboBox
        Left = 362
        Top = 294
        Width = 204
        Height = 21
        TabOrder = 19
      end
      object L_Bmin: TQVDBCaptionLabel
        Left = 4
        Top = 324
        Width = 40
        Height = 13
      end
      object ED_Bmin: TQVDBEdit
        Left = 48
        Top = 320
        Width = 60
        Height = 21
        TabOrder = 20
      end
      object U_Bmin: TQVDBUnitsLabel
        Left = 112
        Top = 324
        Width = 20
        Height = 13
      end
      object L_Bmax: TQVDBCaptionLabel
        Left = 134
        Top = 324
        Width = 40
        Height = 13
      end
      object ED_Bmax: TQVDBEdit
        Left = 178
        Top = 320
        Width = 60
        Height = 21
        TabOrder = 21
      end
      object U_Bmax: TQVDBUnitsLabel
        Left = 242
        Top = 324
        Width = 20
        Height = 13
      end
      object L_Bstep: TQVDBCaptionLabel
        Left = 264
        Top = 324
        Width = 40
        Height = 13
      end
      object ED_Bstep: TQVDBEdit
        Left = 308
        Top = 320
        Width = 60
        Height = 21
        TabOrder = 22
      end
      object U_Bstep: TQVDBUnitsLabel
        Left = 372
        Top = 324
        Width = 20
        Height = 13
      end
      object L_Lmax: TQVDBCaptionLabel
        Left = 394
        Top = 324
        Width = 40
        Height = 13
      end
      object ED_Lmax: TQVDBEdit
        Left = 438
        Top = 320
        Width = 60
        Height = 21
        TabOrder = 23
      end
      object U_Lmax: TQVDBUnitsLabel
        Left = 502
        Top = 324
        Width = 20
        Height = 13
      end
      object L_Dnmin: TQVDBCaptionLabel
        Left = 4
        Top = 350
        Width = 40
        Height = 13
      end
      object ED_Dnmin: TQVDBEdit
        Left = 48
        Top = 346
        Width = 60
        Height = 21
        TabOrder = 24
      end
      object U_Dnmin: TQVDBUnitsLabel
        Left = 112
        Top = 350
        Width = 30
        Height = 13
      end
      object L_Dnmax: TQVDBCaptionLabel
        Left = 144
        Top = 350
        Width = 40
        Height = 13
      end
      object ED_Dnmax: TQVDBEdit
        Left = 188
        Top = 346
        Width = 60
        Height = 21
        TabOrder = 25
      end
      object U_Dnmax: TQVDBUnitsLabel
        Left = 252
        Top = 350
        Width = 30
        Height = 13
      end
      object L_LayersBottom: TLabel
        Left = 4
        Top = 374
        Width = 562
        Height = 13
        Caption = ' Warstwy występujące pod rurkami'
      end
      object P_LayersBottom: TPanel
        Left = 4
        Top = 390
        Width = 562
        Height = 80
        BevelOuter = bvLowered
        TabOrder = 26
      end
    end
    object P_Page1: TPanel
      Left = 0
      Top = 0
      Width = 570
      Height = 474
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 1
      Visible = False
    end
    object P_Page2: TPanel
      Left = 0
      Top = 0
      Width = 570
      Height = 474
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 2
      Visible = False
    end
  end
  object QVTabSet: TQVTabSet
    Left = 0
    Top = 474
    Width = 570
    Height = 21
    Align = alBottom
    Tabs.Strings = (
    'Dane konstrukcyjne'
    'Wstępne obliczenia'
    'Dokumentacja')
    TabIndex = 0
    OnChange = QVTabSetChange
  end
end
