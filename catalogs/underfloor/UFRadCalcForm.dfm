object F_UFRadCalc: TF_UFRadCalc
  Left = 200
  Top = 100
  BorderStyle = bsDialog
  Caption = 'Wstępne obliczenia grzejnika podłogowego'
  ClientHeight = 527
  ClientWidth = 868
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  OnActivate = FormActivate
  object GB_Data: TGroupBox
    Left = 6
    Top = 6
    Width = 300
    Height = 412
    Caption = 'Dane do wstępnych obliczeń'
    TabOrder = 0
    object L_Ts: TQVDBCaptionLabel
      Left = 8
      Top = 22
      Width = 150
      Height = 13
    end
    object ED_Ts: TQVDBEdit
      Left = 162
      Top = 18
      Width = 80
      Height = 21
      TabOrder = 1
    end
    object U_Ts: TQVDBUnitsLabel
      Left = 246
      Top = 22
      Width = 45
      Height = 13
    end
    object L_dT: TQVDBCaptionLabel
      Left = 8
      Top = 46
      Width = 150
      Height = 13
    end
    object ED_dT: TQVDBEdit
      Left = 162
      Top = 42
      Width = 80
      Height = 21
      TabOrder = 2
    end
    object U_dT: TQVDBUnitsLabel
      Left = 246
      Top = 46
      Width = 45
      Height = 13
    end
    object L_TiTop: TQVDBCaptionLabel
      Left = 8
      Top = 70
      Width = 150
      Height = 13
    end
    object ED_TiTop: TQVDBEdit
      Left = 162
      Top = 66
      Width = 80
      Height = 21
      TabOrder = 3
    end
    object U_TiTop: TQVDBUnitsLabel
      Left = 246
      Top = 70
      Width = 45
      Height = 13
    end
    object L_Tibottom: TQVDBCaptionLabel
      Left = 8
      Top = 94
      Width = 150
      Height = 13
    end
    object ED_Tibottom: TQVDBEdit
      Left = 162
      Top = 90
      Width = 80
      Height = 21
      TabOrder = 4
    end
    object U_Tibottom: TQVDBUnitsLabel
      Left = 246
      Top = 94
      Width = 45
      Height = 13
    end
    object L_Dn: TQVDBCaptionLabel
      Left = 8
      Top = 118
      Width = 150
      Height = 13
    end
    object ED_Dn: TQVDBEdit
      Left = 162
      Top = 114
      Width = 80
      Height = 21
      TabOrder = 5
    end
    object U_Dn: TQVDBUnitsLabel
      Left = 246
      Top = 118
      Width = 45
      Height = 13
    end
    object L_Lcon: TQVDBCaptionLabel
      Left = 8
      Top = 142
      Width = 150
      Height = 13
    end
    object ED_Lcon: TQVDBEdit
      Left = 162
      Top = 138
      Width = 80
      Height = 21
      TabOrder = 6
    end
    object U_Lcon: TQVDBUnitsLabel
      Left = 246
      Top = 142
      Width = 45
      Height = 13
    end
    object L_MainZone: TLabel
      Left = 8
      Top = 168
      Width = 150
      Height = 13
      Caption = 'Strefa podstawowa'
      Font.Style = [fsBold]
    end
    object L_B: TQVDBCaptionLabel
      Left = 8
      Top = 190
      Width = 150
      Height = 13
    end
    object ED_B: TQVDBEdit
      Left = 162
      Top = 186
      Width = 80
      Height = 21
      TabOrder = 7
    end
    object U_B: TQVDBUnitsLabel
      Left = 246
      Top = 190
      Width = 45
      Height = 13
    end
    object L_Qo: TQVDBCaptionLabel
      Left = 8
      Top = 214
      Width = 150
      Height = 13
    end
    object ED_Qo: TQVDBEdit
      Left = 162
      Top = 210
      Width = 80
      Height = 21
      TabOrder = 8
    end
    object U_Qo: TQVDBUnitsLabel
      Left = 246
      Top = 214
      Width = 45
      Height = 13
    end
    object L_F: TQVDBCaptionLabel
      Left = 8
      Top = 238
      Width = 150
      Height = 13
    end
    object ED_F: TQVDBEdit
      Left = 162
      Top = 234
      Width = 80
      Height = 21
      TabOrder = 9
    end
    object U_F: TQVDBUnitsLabel
      Left = 246
      Top = 238
      Width = 45
      Height = 13
    end
    object L_L: TQVDBCaptionLabel
      Left = 8
      Top = 262
      Width = 150
      Height = 13
    end
    object ED_L: TQVDBEdit
      Left = 162
      Top = 258
      Width = 80
      Height = 21
      TabOrder = 10
    end
    object U_L: TQVDBUnitsLabel
      Left = 246
      Top = 262
      Width = 45
      Height = 13
    end
    object CHB_BorderZone: TQVDBCheckBox
      Left = 8
      Top = 286
      Width = 200
      Height = 17
      SetFieldDataAfterClick = True
      TabOrder = 11
    end
    object L_Bb: TQVDBCaptionLabel
      Left = 8
      Top = 312
      Width = 150
      Height = 13
    end
    object ED_Bb: TQVDBEdit
      Left = 162
      Top = 308
      Width = 80
      Height = 21
      TabOrder = 12
    end
    object U_Bb: TQVDBUnitsLabel
      Left = 246
      Top = 312
      Width = 45
      Height = 13
    end
    object L_Qob: TQVDBCaptionLabel
      Left = 8
      Top = 336
      Width = 150
      Height = 13
    end
    object ED_Qob: TQVDBEdit
      Left = 162
      Top = 332
      Width = 80
      Height = 21
      TabOrder = 13
    end
    object U_Qob: TQVDBUnitsLabel
      Left = 246
      Top = 336
      Width = 45
      Height = 13
    end
    object L_Fb: TQVDBCaptionLabel
      Left = 8
      Top = 360
      Width = 150
      Height = 13
    end
    object ED_Fb: TQVDBEdit
      Left = 162
      Top = 356
      Width = 80
      Height = 21
      TabOrder = 14
    end
    object U_Fb: TQVDBUnitsLabel
      Left = 246
      Top = 360
      Width = 45
      Height = 13
    end
    object L_Lb: TQVDBCaptionLabel
      Left = 8
      Top = 384
      Width = 150
      Height = 13
    end
    object ED_Lb: TQVDBEdit
      Left = 162
      Top = 380
      Width = 80
      Height = 21
      TabOrder = 15
    end
    object U_Lb: TQVDBUnitsLabel
      Left = 246
      Top = 384
      Width = 45
      Height = 13
    end
  end
  object GB_Results: TGroupBox
    Left = 312
    Top = 6
    Width = 550
    Height = 344
    Caption = 'Wyniki wstępnych obliczeń'
    TabOrder = 1
    object L_RTop: TQVDBCaptionLabel
      Left = 8
      Top = 22
      Width = 60
      Height = 13
    end
    object ED_RTop: TQVDBEdit
      Left = 72
      Top = 18
      Width = 70
      Height = 21
      TabOrder = 16
    end
    object U_RTop: TQVDBUnitsLabel
      Left = 146
      Top = 22
      Width = 55
      Height = 13
    end
    object L_RBottom: TQVDBCaptionLabel
      Left = 8
      Top = 46
      Width = 60
      Height = 13
    end
    object ED_RBottom: TQVDBEdit
      Left = 72
      Top = 42
      Width = 70
      Height = 21
      TabOrder = 17
    end
    object U_RBottom: TQVDBUnitsLabel
      Left = 146
      Top = 46
      Width = 55
      Height = 13
    end
    object L_Qtop: TQVDBCaptionLabel
      Left = 8
      Top = 70
      Width = 60
      Height = 13
    end
    object ED_Qtop: TQVDBEdit
      Left = 72
      Top = 66
      Width = 70
      Height = 21
      TabOrder = 18
    end
    object U_Qtop: TQVDBUnitsLabel
      Left = 146
      Top = 70
      Width = 55
      Height = 13
    end
    object L_Qbottom: TQVDBCaptionLabel
      Left = 8
      Top = 94
      Width = 60
      Height = 13
    end
    object ED_Qbottom: TQVDBEdit
      Left = 72
      Top = 90
      Width = 70
      Height = 21
      TabOrder = 19
    end
    object U_Qbottom: TQVDBUnitsLabel
      Left = 146
      Top = 94
      Width = 55
      Height = 13
    end
    object L_Alfatop: TQVDBCaptionLabel
      Left = 8
      Top = 118
      Width = 60
      Height = 13
    end
    object ED_Alfatop: TQVDBEdit
      Left = 72
      Top = 114
      Width = 70
      Height = 21
      TabOrder = 20
    end
    object U_Alfatop: TQVDBUnitsLabel
      Left = 146
      Top = 118
      Width = 55
      Height = 13
    end
    object L_Alfabottom: TQVDBCaptionLabel
      Left = 8
      Top = 142
      Width = 60
      Height = 13
    end
    object ED_Alfabottom: TQVDBEdit
      Left = 72
      Top = 138
      Width = 70
      Height = 21
      TabOrder = 21
    end
    object U_Alfabottom: TQVDBUnitsLabel
      Left = 146
      Top = 142
      Width = 55
      Height = 13
    end
    object L_Ttop: TQVDBCaptionLabel
      Left = 8
      Top = 166
      Width = 60
      Height = 13
    end
    object ED_Ttop: TQVDBEdit
      Left = 72
      Top = 162
      Width = 70
      Height = 21
      TabOrder = 22
    end
    object U_Ttop: TQVDBUnitsLabel
      Left = 146
      Top = 166
      Width = 55
      Height = 13
    end
    object L_Tbottom: TQVDBCaptionLabel
      Left = 8
      Top = 190
      Width = 60
      Height = 13
    end
    object ED_Tbottom: TQVDBEdit
      Left = 72
      Top = 186
      Width = 70
      Height = 21
      TabOrder = 23
    end
    object U_Tbottom: TQVDBUnitsLabel
      Left = 146
      Top = 190
      Width = 55
      Height = 13
    end
    object L_Qtopb: TQVDBCaptionLabel
      Left = 210
      Top = 22
      Width = 60
      Height = 13
    end
    object ED_Qtopb: TQVDBEdit
      Left = 274
      Top = 18
      Width = 70
      Height = 21
      TabOrder = 24
    end
    object U_Qtopb: TQVDBUnitsLabel
      Left = 348
      Top = 22
      Width = 50
      Height = 13
    end
    object L_Qbottomb: TQVDBCaptionLabel
      Left = 210
      Top = 46
      Width = 60
      Height = 13
    end
    object ED_Qbottomb: TQVDBEdit
      Left = 274
      Top = 42
      Width = 70
      Height = 21
      TabOrder = 25
    end
    object U_Qbottomb: TQVDBUnitsLabel
      Left = 348
      Top = 46
      Width = 50
      Height = 13
    end
    object L_Ttopb: TQVDBCaptionLabel
      Left = 210
      Top = 70
      Width = 60
      Height = 13
    end
    object ED_Ttopb: TQVDBEdit
      Left = 274
      Top = 66
      Width = 70
      Height = 21
      TabOrder = 26
    end
    object U_Ttopb: TQVDBUnitsLabel
      Left = 348
      Top = 70
      Width = 50
      Height = 13
    end
    object L_Tbottomb: TQVDBCaptionLabel
      Left = 210
      Top = 94
      Width = 60
      Height = 13
    end
    object ED_Tbottomb: TQVDBEdit
      Left = 274
      Top = 90
      Width = 70
      Height = 21
      TabOrder = 27
    end
    object U_Tbottomb: TQVDBUnitsLabel
      Left = 348
      Top = 94
      Width = 50
      Height = 13
    end
    object L_Fc: TQVDBCaptionLabel
      Left = 8
      Top = 220
      Width = 150
      Height = 13
    end
    object ED_Fc: TQVDBEdit
      Left = 162
      Top = 216
      Width = 80
      Height = 21
      TabOrder = 28
    end
    object U_Fc: TQVDBUnitsLabel
      Left = 246
      Top = 220
      Width = 45
      Height = 13
    end
    object L_Lc: TQVDBCaptionLabel
      Left = 8
      Top = 244
      Width = 150
      Height = 13
    end
    object ED_Lc: TQVDBEdit
      Left = 162
      Top = 240
      Width = 80
      Height = 21
      TabOrder = 29
    end
    object U_Lc: TQVDBUnitsLabel
      Left = 246
      Top = 244
      Width = 45
      Height = 13
    end
    object L_Qoc: TQVDBCaptionLabel
      Left = 8
      Top = 268
      Width = 150
      Height = 13
    end
    object ED_Qoc: TQVDBEdit
      Left = 162
      Top = 264
      Width = 80
      Height = 21
      TabOrder = 30
    end
    object U_Qoc: TQVDBUnitsLabel
      Left = 246
      Top = 268
      Width = 45
      Height = 13
    end
    object L_G: TQVDBCaptionLabel
      Left = 8
      Top = 292
      Width = 150
      Height = 13
    end
    object ED_G: TQVDBEdit
      Left = 162
      Top = 288
      Width = 80
      Height = 21
      TabOrder = 31
    end
    object U_G: TQVDBUnitsLabel
      Left = 246
      Top = 292
      Width = 45
      Height = 13
    end
    object L_dP: TQVDBCaptionLabel
      Left = 8
      Top = 316
      Width = 150
      Height = 13
    end
    object ED_dP: TQVDBEdit
      Left = 162
      Top = 312
      Width = 80
      Height = 21
      TabOrder = 32
    end
    object U_dP: TQVDBUnitsLabel
      Left = 246
      Top = 316
      Width = 45
      Height = 13
    end
    object Img_BorderZone: TImage
      Left = 404
      Top = 16
      Width = 138
      Height = 96
    end
    object Img_MainZone: TImage
      Left = 404
      Top = 116
      Width = 138
      Height = 96
    end
  end
  object GB_Print: TGroupBox
    Left = 312
    Top = 356
    Width = 550
    Height = 127
    Caption = 'Dane do wydruku'
    TabOrder = 2
    object L_RoomSymbol: TQVDBCaptionLabel
      Left = 8
      Top = 22
      Width = 120
      Height = 13
    end
    object ED_RoomSymbol: TQVDBEdit
      Left = 132
      Top = 18
      Width = 100
      Height = 21
      TabOrder = 33
    end
    object L_RoomDescription: TQVDBCaptionLabel
      Left = 8
      Top = 46
      Width = 120
      Height = 13
    end
    object ED_RoomDescription: TQVDBEdit
      Left = 132
      Top = 42
      Width = 250
      Height = 21
      TabOrder = 34
    end
    object L_Remarks: TQVDBCaptionLabel
      Left = 8
      Top = 70
      Width = 120
      Height = 13
    end
    object ED_Remarks: TQVDBEdit
      Left = 132
      Top = 66
      Width = 250
      Height = 21
      TabOrder = 35
    end
    object Btn_Print: TButton
      Left = 8
      Top = 94
      Width = 90
      Height = 25
      Caption = 'Drukuj'
      TabOrder = 36
      OnClick = Btn_PrintClick
    end
  end
  object Btn_Close: TButton
    Left = 772
    Top = 493
    Width = 90
    Height = 25
    Caption = '&Zamknij'
    ModalResult = 1
    TabOrder = 3
  end
end
