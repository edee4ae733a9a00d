object F_DocPDFViewer: TF_DocPDFViewer
  Left = 200
  Top = 120
  BorderIcons = []
  BorderStyle = bsNone
  Caption = 'Karty katalogowe'
  ClientHeight = 420
  ClientWidth = 600
  Color = clBtnFace
  Position = poScreenCenter
  ShowHint = True
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnHide = FormHide
  OnShow = FormShow
  object Split: ToxSplit
    Left = 0
    Top = 0
    Width = 600
    Height = 420
    Align = alClient
    PercentX = 42
    PercentY = 22
    Orientation = oxsVert
    Style = oxsInset
    Options = [oxsHideInvisible, oxsSaveAsPercent]
    OnChange = SplitChange
    object TreePane: ToxScrollPane
      Left = 0
      Top = 0
      Width = 250
      Height = 420
      AutoScroll = False
      Constraints.MinHeight = 56
      Constraints.MinWidth = 56
      object P_Tools: TPanel
        Left = 0
        Top = 0
        Width = 250
        Height = 26
        Align = alTop
        BevelOuter = bvNone
        object SB_Normal: TSpeedButton
          Left = 2
          Top = 2
          Width = 22
          Height = 22
          Hint = 'Zamknij pe'#322'ny ekran'
          Caption = '><'
          Flat = True
          OnClick = SB_NormalClick
        end
        object SB_FullScreen: TSpeedButton
          Left = 2
          Top = 2
          Width = 22
          Height = 22
          Hint = 'Pe'#322'ny ekran'
          Caption = '<>'
          Flat = True
          OnClick = SB_FullScreenClick
        end
        object SB_TreeH: TSpeedButton
          Left = 26
          Top = 2
          Width = 22
          Height = 22
          Hint = 'Spis dokument'#243'w na g'#243'rze'
          Caption = '='
          Flat = True
          OnClick = SB_TreeHClick
        end
        object SB_TreeV: TSpeedButton
          Left = 26
          Top = 2
          Width = 22
          Height = 22
          Hint = 'Spis dokument'#243'w z boku'
          Caption = '||'
          Flat = True
          OnClick = SB_TreeVClick
        end
        object CB_ExpandAll: TCheckBox
          Left = 52
          Top = 4
          Width = 80
          Height = 17
          Hint = 'Automatycznie rozwijaj wszystkie elementy spisu dokument'#243'w.'
          Caption = 'Rozwijaj'
          Checked = True
          State = cbChecked
          TabOrder = 0
          OnClick = CB_ExpandAllClick
        end
        object SB_Normal2: TSpeedButton
          Left = 200
          Top = 2
          Width = 22
          Height = 22
          Hint = 'Zamknij pe'#322'ny ekran'
          Caption = '><'
          Flat = True
          OnClick = SB_NormalClick
        end
        object SB_FullScreen2: TSpeedButton
          Left = 224
          Top = 2
          Width = 22
          Height = 22
          Hint = 'Pe'#322'ny ekran'
          Caption = '<>'
          Flat = True
          OnClick = SB_FullScreenClick
        end
      end
      object PdfTreeView: TTreeView
        Left = 0
        Top = 26
        Width = 250
        Height = 394
        Align = alClient
        HideSelection = False
        HotTrack = True
        ReadOnly = True
        RowSelect = True
        TabOrder = 1
        OnChange = PdfTreeViewChange
        OnClick = PdfTreeViewClick
        OnCollapsed = PdfTreeViewCollapsed
        OnExpanded = PdfTreeViewExpanded
      end
    end
    object PDFPane: ToxScrollPane
      Left = 256
      Top = 0
      Width = 344
      Height = 420
      AutoScroll = False
      OnResize = PDFPaneResize
      object P_Pdf: TPanel
        Left = 0
        Top = 0
        Width = 344
        Height = 420
        Align = alClient
        BevelOuter = bvNone
        Color = clWindow
        object L_NoDocMsg: TLabel
          Left = 16
          Top = 16
          Width = 200
          Height = 13
          Caption = 'Brak dokumentacji.'
          Visible = False
        end
        object L_AcrobatLoading: TLabel
          Left = 16
          Top = 36
          Width = 300
          Height = 13
          Caption = 'Otwieranie programu Acrobat Reader. Prosz'#281' czeka'#263'.'
          Visible = False
        end
        object P_AcrobatSetup: TPanel
          Left = 8
          Top = 60
          Width = 328
          Height = 80
          BevelOuter = bvNone
          Visible = False
          object L_Setup1: TLabel
            Left = 8
            Top = 8
            Width = 312
            Height = 30
            AutoSize = False
            WordWrap = True
            Caption = 'Na komputerze nie zosta'#322' zainstalowany program Acrobat Reader przeznaczony do przegl'#261'dania dokumentacji'
          end
          object L_Setup2: TLabel
            Left = 8
            Top = 42
            Width = 312
            Height = 30
            AutoSize = False
            WordWrap = True
            Caption = 'Wersja instalacyjna programu Acrobat Reader znajduje si'#281' na p'#322'ycie w folderze: '#39'\setup\acrobat\'#39'.'
          end
        end
        object Btn_LoadFromServer: TBitBtn
          Left = 60
          Top = 150
          Width = 220
          Height = 25
          Caption = #346'ci'#261'gnij dokumentacj'#281' z Internetu.'
          Visible = False
          TabOrder = 0
        end
        object cb_AutoDownload: TCheckBox
          Left = 60
          Top = 180
          Width = 220
          Height = 17
          Caption = #346'ci'#261'gaj automatycznie z Internetu'
          Visible = False
          TabOrder = 1
        end
      end
    end
  end
  object Timer: TTimer
    Enabled = False
    Interval = 400
    OnTimer = TimerTimer
  end
  object PDFUpdateTimer: TTimer
    Enabled = False
    Interval = 100
    OnTimer = PDFUpdateTimerTimer
  end
end
