object FCatRadSeries: TF_CatRadSeriesItem
  Tag = 305
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Informacja o typoszeregu grzejników'
  ClientHeight = 420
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
    TabOrder = 28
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
    TabOrder = 29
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
    TabOrder = 30
  end
  object CHB_NeedOrder: TQVDBCheckBox
    Left = 4
    Top = 56
    Width = 140
    Height = 17
    TabOrder = 5
  end
  object CHB_Removed: TQVDBCheckBox
    Left = 150
    Top = 56
    Width = 150
    Height = 17
    TabOrder = 6
  end
  object CHB_Visible: TQVDBCheckBox
    Left = 310
    Top = 56
    Width = 120
    Height = 17
    TabOrder = 7
  end
  object Notebook: TPanel
    Left = 0
    Top = 78
    Width = 566
    Height = 321
    BevelOuter = bvNone
    TabOrder = 10
    object P_Page0: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 321
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 0
      object L_Members: TLabel
        Left = 4
        Top = 4
        Width = 200
        Height = 13
        Caption = 'Elementy typoszeregu'
      end
      object P_Members: TPanel
        Left = 4
        Top = 20
        Width = 200
        Height = 297
        BevelOuter = bvLowered
        TabOrder = 0
      end
      object L_SeriesSymbol: TQVDBCaptionLabel
        Left = 212
        Top = 24
        Width = 64
        Height = 13
      end
      object ED_SeriesSymbol: TQVDBEdit
        Left = 280
        Top = 20
        Width = 280
        Height = 21
        TabOrder = 31
      end
      object L_SeriesDescription: TQVDBCaptionLabel
        Left = 212
        Top = 50
        Width = 64
        Height = 13
      end
      object ED_SeriesDescription: TQVDBEdit
        Left = 280
        Top = 46
        Width = 280
        Height = 21
        TabOrder = 32
      end
      object L_SeriesProducer: TQVDBCaptionLabel
        Left = 212
        Top = 76
        Width = 64
        Height = 13
      end
      object ED_SeriesProducer: TQVDBEdit
        Left = 280
        Top = 72
        Width = 280
        Height = 21
        TabOrder = 33
      end
      object L_SeriesTyp: TQVDBCaptionLabel
        Left = 212
        Top = 102
        Width = 64
        Height = 13
      end
      object CB_SeriesTyp: TQVDBLookUpComboBox
        Left = 280
        Top = 98
        Width = 280
        Height = 21
        TabOrder = 8
      end
      object CHB_SeriesNeedOrder: TQVDBCheckBox
        Left = 212
        Top = 126
        Width = 200
        Height = 17
        TabOrder = 9
      end
      object CHB_SeriesRemoved: TQVDBCheckBox
        Left = 212
        Top = 148
        Width = 200
        Height = 17
        TabOrder = 10
      end
      object CHB_SeriesVisible: TQVDBCheckBox
        Left = 212
        Top = 170
        Width = 200
        Height = 17
        TabOrder = 11
      end
    end
    object P_Page1: TPanel
      Left = 0
      Top = 0
      Width = 566
      Height = 321
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 1
      Visible = False
    end
  end
  object QVTabSet: TQVTabSet
    Left = 0
    Top = 399
    Width = 566
    Height = 21
    Align = alBottom
    Tabs.Strings = (
    'Podstawowe dane'
    'Dokumentacja')
    TabIndex = 0
    OnChange = QVTabSetChange
  end
end
