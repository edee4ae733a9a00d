object F_GraphDrawWnd: TF_GraphDrawWnd
  Left = 0
  Top = 0
  BorderIcons = []
  BorderStyle = bsNone
  ClientHeight = 300
  ClientWidth = 400
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  ShowHint = True
  OnCreate = FormCreate
  OnResize = FormResize
  OnShow = FormShow
  object Selection: TShape
    Left = 0
    Top = 0
    Width = 400
    Height = 300
    Brush.Color = clBtnFace
    Pen.Color = clBtnFace
  end
  object Btn_Grid: TSpeedButton
    Left = 380
    Top = 20
    Width = 20
    Height = 20
    Hint = 'Siatka|Włączanie siatki.'
    GroupIndex = 1
    AllowAllUp = True
    Caption = '#'
    OnClick = Btn_GridClick
  end
  object Btn_Snap: TSpeedButton
    Left = 380
    Top = 40
    Width = 20
    Height = 20
    Hint = 'Skok myszy|Włączanie skoku myszy.'
    GroupIndex = 5
    AllowAllUp = True
    Caption = 'S'
    OnClick = Btn_SnapClick
  end
  object Btn_AutoConn: TSpeedButton
    Left = 380
    Top = 60
    Width = 20
    Height = 20
    Hint = 'Wspomaganie łączenia|Włączanie wspomagania łączenia elementów instalacji.'
    GroupIndex = 4
    AllowAllUp = True
    Caption = 'C'
    OnClick = Btn_AutoConnClick
  end
  object Btn_Orto: TSpeedButton
    Left = 380
    Top = 80
    Width = 20
    Height = 20
    Hint = 'Orto|Włączanie rysowania w trybie ORTO.'
    GroupIndex = 3
    AllowAllUp = True
    Caption = 'O'
    OnClick = Btn_OrtoClick
  end
  object Btn_SelCross: TSpeedButton
    Left = 380
    Top = 100
    Width = 20
    Height = 20
    Hint = 'Zaznaczaj przecięte|Włączanie zaznaczania przeciętych obiektów.'
    GroupIndex = 2
    AllowAllUp = True
    Caption = 'X'
    OnClick = Btn_SelCrossClick
  end
  object Btn_GrayPrevPicture: TSpeedButton
    Left = 380
    Top = 120
    Width = 20
    Height = 20
    Hint = 'Maluj poprzedni rysunek|Malowanie na szaro poprzedniego rysunku.'
    GroupIndex = 7
    AllowAllUp = True
    Caption = 'G'
    OnClick = Btn_GrayPrevPictureClick
  end
  object SB_PicPropR: TSpeedButton
    Left = 380
    Top = 140
    Width = 20
    Height = 20
    Hint = 'Właściwości rysowania|Ustala właściwości rysowania bieżącego rysunku (siatka, skok kursora, linijki itd.).'
    AllowAllUp = True
    Caption = 'W'
    OnClick = SB_PicPropRClick
  end
  object Btn_Zoom: TPullDownSBtn
    Left = 1
    Top = 1
    Width = 30
    Height = 18
    Hint = 'Skala rysunku|Wybór skali aktywnego rysunku.'
    Caption = '100'
    QuickPullDown = True
    OnClick = Btn_ZoomClick
  end
end
