object F_DocItems: TF_DocItems
  Left = 200
  Top = 120
  BorderIcons = []
  BorderStyle = bsNone
  Caption = 'Dokumentacja urz'#261'dzenia'
  ClientHeight = 400
  ClientWidth = 600
  Color = clBtnFace
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  object Split: ToxSplit
    Left = 0
    Top = 0
    Width = 600
    Height = 400
    Align = alClient
    Style = oxsPlain
    object oxTablePane: ToxScrollPane
      Left = 0
      Top = 0
      Width = 200
      Height = 400
    end
    object oxPdfPane: ToxScrollPane
      Left = 206
      Top = 0
      Width = 394
      Height = 400
      AutoScroll = False
    end
  end
end
