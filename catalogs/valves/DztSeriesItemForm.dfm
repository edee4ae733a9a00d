object FCatDZTSeries: TF_CatDztSeriesItem
  Tag = 300
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Informacja o typoszeregu armatury'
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
  object CB_Removed: TQVDBCheckBox
    Left = 78
    Top = 72
    Width = 140
    Height = 17
    TabOrder = 8
  end
  object CB_Visible: TQVDBCheckBox
    Left = 222
    Top = 72
    Width = 100
    Height = 17
    TabOrder = 9
  end
  object CB_NeedOrder: TQVDBCheckBox
    Left = 326
    Top = 72
    Width = 140
    Height = 17
    TabOrder = 10
  end
  object Notebook: TPanel
    Left = 0
    Top = 92
    Width = 566
    Height = 447
    BevelOuter = bvNone
    TabOrder = 11
    object P_Page0: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 440
      BevelOuter = bvNone
      TabOrder = 12
      Align = alClient
      object L_SeriesSymbol: TQVDBCaptionLabel
        Left = 4
        Top = 8
        Width = 70
        Height = 13
      end
      object ED_SeriesSymbol: TQVDBEdit
        Left = 78
        Top = 4
        Width = 150
        Height = 21
        TabOrder = 14
      end
      object L_SeriesProducer: TQVDBCaptionLabel
        Left = 260
        Top = 8
        Width = 70
        Height = 13
      end
      object ED_SeriesProducer: TQVDBEdit
        Left = 334
        Top = 4
        Width = 120
        Height = 21
        TabOrder = 16
      end
      object L_SeriesDescription: TQVDBCaptionLabel
        Left = 4
        Top = 32
        Width = 70
        Height = 13
      end
      object ED_SeriesDescription: TQVDBEdit
        Left = 78
        Top = 28
        Width = 480
        Height = 21
        TabOrder = 18
      end
      object L_SeriesTyp: TQVDBCaptionLabel
        Left = 4
        Top = 56
        Width = 70
        Height = 13
      end
      object CB_SeriesTyp: TQVDBLookUpComboBox
        Left = 78
        Top = 52
        Width = 300
        Height = 21
        TabOrder = 20
      end
      object CB_Removed0: TQVDBCheckBox
        Left = 4
        Top = 78
        Width = 160
        Height = 17
        TabOrder = 21
      end
      object CB_NeedOrder0: TQVDBCheckBox
        Left = 170
        Top = 78
        Width = 160
        Height = 17
        TabOrder = 22
      end
      object L_SerieItems: TLabel
        Left = 4
        Top = 100
        Width = 160
        Height = 13
        Caption = 'Elementy typoszeregu'
      end
      object P_SerieItems: TPanel
        Left = 4
        Top = 116
        Width = 558
        Height = 300
        BevelOuter = bvNone
        TabOrder = 24
        BevelOuter = bvLowered
      end
    end
    object P_Page1: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 440
      BevelOuter = bvNone
      TabOrder = 25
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
        TabOrder = 27
      end
      object P_BlockForDiagram: TPanel
        Left = 4
        Top = 30
        Width = 270
        Height = 170
        BevelOuter = bvNone
        TabOrder = 28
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
        TabOrder = 30
      end
      object P_BlockForPlan: TPanel
        Left = 284
        Top = 30
        Width = 270
        Height = 170
        BevelOuter = bvNone
        TabOrder = 31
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
        TabOrder = 33
      end
      object P_Picture: TPanel
        Left = 4
        Top = 234
        Width = 550
        Height = 160
        BevelOuter = bvNone
        TabOrder = 34
        BevelOuter = bvLowered
      end
    end
    object P_Page2: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 440
      BevelOuter = bvNone
      TabOrder = 35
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
    'Rysunki'
    'Dokumentacja')
    TabIndex = 0
    OnChange = QVTabSetChange
  end
end
