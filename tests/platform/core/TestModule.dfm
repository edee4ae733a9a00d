object TestModule: TTestModule
  Tag = 7
  OnCreate = ModuleCreate
  Left = 200
  Top = 120
  Height = 300
  Width = 400
  object Gadget1: TGadget
    Short = -5
    Byte = 200
    Small = -30000
    Word = 0
    Count = 42
    Cardinal = 4000000000
    Big = -9000000000
    Factor = 0.0015
    Ratio = 2.5s
    Caption = 'Zawór ''kulowy'''#13#10'DN 15'
    Hint = 'Ąę'
    Letter = 'ż'
    Visible = False
    Style = gsSunken
    Options = [goWrap, goBold]
    Color = clRed
    Scale = 3
    Buddy = OtherModule.Target
    Font.Name = 'Liberation Sans'
    Font.Size = 10
    Lines.Strings = (
      'pierwsza linia'
      ''
      'trzecia, ze znakiem '#9'tab')
    Columns = <
      item
        Caption = 'Symbol'
        Width = 80
      end
      item
        Caption = 'Opis'
        Style = gsRaised
      end>
    OnChange = GadgetChange
    OnGetText = GadgetGetText
    Heights = (
      10
      -20
      300000)
    Data = {
      00FF10}
  end
  object Record1: TTestRecord
    object Field1: TTestField
      Caption =
        'Moc grzejnika, która jest opisana bardzo długim tekstem, dłuższy' +
        'm niż jedna linia'
      Value = 1.5E-20
    end
    object Field2: TTestField
      Caption = 'Ciśnienie'
      Value = 12.0
    end
  end
end
