object F_PicMan: TF_PicMan
  Left = 200
  Top = 100
  BorderIcons = [biSystemMenu, biMaximize]
  Caption = 'Skalowanie rysunku -'
  ClientHeight = 480
  ClientWidth = 680
  Color = clBtnFace
  Constraints.MinHeight = 300
  Constraints.MinWidth = 500
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  ShowHint = True
  OnActivate = FormActivate
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnResize = FormResize
  object P_Tools: TPanel
    Left = 0
    Top = 0
    Width = 680
    Height = 26
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object M_DrawSelect: TSpeedButton
      Left = 2
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Przerywa aktualnie wybrane polecenie.'
      Caption = 'S'
      OnClick = M_DrawSelectClick
    end
    object M_Grid: TSpeedButton
      Left = 26
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Włącza lub wyłącza siatkę.'
      GroupIndex = 1
      AllowAllUp = True
      Caption = '#'
      OnClick = M_GridClick
    end
    object M_ScaleDXFDWG: TSpeedButton
      Left = 50
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Skaluj rysunek DXF lub DWG'
      Caption = 'D'
      OnClick = M_ScaleDXFDWGClick
    end
    object M_MirrorV: TSpeedButton
      Left = 74
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Odbij pionowo'
      Tag = 6
      Caption = 'V'
      OnClick = CommandButtonClick
    end
    object M_MirrorH: TSpeedButton
      Left = 98
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Odbij poziomo'
      Tag = 7
      Caption = 'H'
      OnClick = CommandButtonClick
    end
    object M_ScaleH: TSpeedButton
      Left = 122
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Skaluj w poziomie'
      Tag = 1
      Caption = '↔'
      OnClick = CommandButtonClick
    end
    object M_ScaleV: TSpeedButton
      Left = 146
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Skaluj w pionie'
      Tag = 2
      Caption = '↕'
      OnClick = CommandButtonClick
    end
    object M_ZoomIn: TSpeedButton
      Left = 178
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Powiększ'
      Caption = '+'
    end
    object M_ZoomOut: TSpeedButton
      Left = 202
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Pomniejsz'
      Caption = '-'
    end
    object M_ZoomExt: TSpeedButton
      Left = 226
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Cały rysunek'
      Caption = 'E'
    end
    object M_ZoomWindow: TSpeedButton
      Left = 250
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Powiększ okno'
      Caption = 'W'
    end
    object M_ZoomDynamic: TSpeedButton
      Left = 274
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Powiększanie dynamiczne'
      Caption = 'Z'
    end
    object M_Pan: TSpeedButton
      Left = 298
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Przesuń'
      Caption = 'P'
    end
    object M_Repaint: TSpeedButton
      Left = 322
      Top = 2
      Width = 23
      Height = 22
      Hint = 'Odśwież'
      Caption = 'R'
    end
    object M_Scale: TLabel
      Left = 360
      Top = 6
      Width = 40
      Height = 13
      Caption = '100 %'
    end
  end
  object P_Command: TPanel
    Left = 0
    Top = 26
    Width = 680
    Height = 30
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 1
    object SB_CommandExecute: TButton
      Left = 2
      Top = 3
      Width = 220
      Height = 24
      Action = act_ExecuteCommand
      TabOrder = 0
    end
    object CL_CommandPar: TQVDBCaptionLabel
      Left = 230
      Top = 8
      Width = 90
      Height = 13
    end
    object ED_CommandPar: TQVDBEdit
      Left = 324
      Top = 4
      Width = 70
      Height = 21
      TabOrder = 1
    end
    object UL_CommandPar: TQVDBUnitsLabel
      Left = 398
      Top = 8
      Width = 24
      Height = 13
    end
    object CB_CommandPar: TQVDBCheckBox
      Left = 430
      Top = 6
      Width = 160
      Height = 17
      Caption = 'Skaluj proporcjonalnie'
      TabOrder = 2
    end
  end
  object P_Buttons: TPanel
    Left = 0
    Top = 446
    Width = 680
    Height = 34
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 3
    object Btn_Ok: TButton
      Left = 436
      Top = 5
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 0
    end
    object Btn_Cancel: TButton
      Left = 517
      Top = 5
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Cancel = True
      Caption = 'Anuluj'
      ModalResult = 2
      TabOrder = 1
    end
    object Btn_Help: TButton
      Left = 598
      Top = 5
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Caption = 'Pomo&c'
      TabOrder = 2
    end
  end
  object P_Draw: TPanel
    Left = 0
    Top = 56
    Width = 680
    Height = 390
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 2
    object Btn_Zoom: TPullDownSBtn
      Left = 1
      Top = 1
      Width = 30
      Height = 18
      Caption = '100'
      QuickPullDown = True
    end
    object PullDownSBtn1: TPullDownSBtn
      Left = 1
      Top = 20
      Width = 0
      Height = 0
      Visible = False
    end
    object P_Converting: TPanel
      Left = 200
      Top = 150
      Width = 280
      Height = 40
      Caption = 'Aktualizacja rysunku. Proszę czekać.'
      TabOrder = 0
      Visible = False
    end
  end
  object ActionList1: TActionList
    object act_ExecuteCommand: TAction
      Caption = 'Wykonaj'
      Hint = 'Wykonuje bieżące polecenie.'
      OnExecute = act_ExecuteCommandExecute
      OnUpdate = act_ExecuteCommandUpdate
    end
  end
  object Timer1: TTimer
    Enabled = False
    Interval = 200
    OnTimer = Timer1Timer
  end
  object R_CommandPar: TQVDBRecord
    object PF_HDim: TDataFloatField
      Caption = 'Poziomy wymiar'
      Units = '[m]'
      NumFp = 2
      MinValue = 0.5
      MaxValue = 320
      Increment = 0.1
    end
    object PF_VDim: TDataFloatField
      Caption = 'Pionowy wymiar'
      Units = '[m]'
      NumFp = 2
      MinValue = 0.5
      MaxValue = 320
      Increment = 0.1
    end
    object PF_ScaleProp: TDataBooleanField
      Caption = 'Skaluj proporcjonalnie'
    end
  end
end
