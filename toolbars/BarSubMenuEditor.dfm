object BarSubMenuEditor: TBarSubMenuEditor
  Tag = 100
  Left = 400
  Top = 300
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  ClientHeight = 4
  ClientWidth = 196
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  OnActivate = FormActivate
  OnClose = FormClose
  OnDestroy = FormDestroy
end
