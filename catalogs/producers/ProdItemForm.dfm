object F_CatProdItem: TF_CatProdItem
  Tag = 308
  Left = 300
  Top = 200
  BorderStyle = bsNone
  Caption = 'Informacja o producencie lub dystrybutorze'
  ClientHeight = 300
  ClientWidth = 560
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
    Left = 80
    Top = 4
    Width = 160
    Height = 21
    TabOrder = 0
  end
  object L_Description: TQVDBCaptionLabel
    Left = 4
    Top = 32
    Width = 70
    Height = 13
  end
  object MB_Description: TQVDBMemo
    Left = 80
    Top = 30
    Width = 476
    Height = 45
    TabOrder = 1
  end
  object Notebook: TPanel
    Left = 0
    Top = 76
    Width = 560
    Height = 203
    BevelOuter = bvNone
    TabOrder = 2
    object P_Page0: TPanel
      Left = 0
      Top = 0
      Width = 560
      Height = 203
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 0
        object L_Address: TQVDBCaptionLabel
          Left = 4
          Top = 10
          Width = 70
          Height = 13
        end
        object ED_Address: TQVDBEdit
          Left = 80
          Top = 6
          Width = 380
          Height = 21
          TabOrder = 0
        end
        object L_Phone: TQVDBCaptionLabel
          Left = 4
          Top = 36
          Width = 70
          Height = 13
        end
        object ED_Phone: TQVDBEdit
          Left = 80
          Top = 32
          Width = 380
          Height = 21
          TabOrder = 1
        end
        object L_Fax: TQVDBCaptionLabel
          Left = 4
          Top = 62
          Width = 70
          Height = 13
        end
        object ED_Fax: TQVDBEdit
          Left = 80
          Top = 58
          Width = 380
          Height = 21
          TabOrder = 2
        end
        object L_WWW: TQVDBCaptionLabel
          Left = 4
          Top = 88
          Width = 70
          Height = 13
        end
        object ED_WWW: TQVDBEdit
          Left = 80
          Top = 84
          Width = 380
          Height = 21
          TabOrder = 3
        end
        object L_Email: TQVDBCaptionLabel
          Left = 4
          Top = 114
          Width = 70
          Height = 13
        end
        object ED_Email: TQVDBEdit
          Left = 80
          Top = 110
          Width = 380
          Height = 21
          TabOrder = 4
        end
        object Btn_WWW: TButton
          Left = 380
          Top = 84
          Width = 100
          Height = 21
          Hint = 'Otwórz stronę|Otwiera w przeglądarce internetowej stronę producenta.'
          Caption = 'Otwórz stronę'
          Enabled = False
          ShowHint = True
          TabOrder = 5
          OnClick = Btn_WWWClick
        end
        object Btn_Email: TButton
          Left = 380
          Top = 110
          Width = 100
          Height = 21
          Hint = 'Wyślij E-mail''a|Wysyła E-mail''a do producenta.'
          Caption = 'Wyślij E-mail''a'
          Enabled = False
          ShowHint = True
          TabOrder = 6
          OnClick = Btn_EmailClick
        end
    end
    object P_Page1: TPanel
      Left = 0
      Top = 0
      Width = 560
      Height = 203
      Align = alClient
      BevelOuter = bvNone
      TabOrder = 1
      Visible = False
    end
  end
  object QVTabSet: TQVTabSet
    Left = 0
    Top = 279
    Width = 560
    Height = 21
    Align = alBottom
    Tabs.Strings = (
      'Podstawowe dane'
      'Dokumentacja')
    TabIndex = 0
    OnChange = QVTabSetChange
  end
end
