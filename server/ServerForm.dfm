object F_DO16_32Server: TF_DO16_32Server
  Left = -1500
  Top = -1500
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'ArdDO16_32Server'
  ClientHeight = 73
  ClientWidth = 181
  OnActivate = FormActivate
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object DDECatView32Topic: TDdeServerConv
    OnOpen = DDECatView32TopicOpen
    OnClose = DDECatView32TopicClose
    OnExecuteMacro = doMacro
  end
  object DDECatView32Item: TDdeServerItem
    ServerConv = DDECatView32Topic
    Lines.Strings = (
      '')
  end
end
