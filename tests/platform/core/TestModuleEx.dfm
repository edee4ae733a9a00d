inherited TestModuleEx: TTestModuleEx
  Tag = 8
  inherited Gadget1: TGadget
    Caption = 'Zmieniony'
    Hint = ''
    Lines.Strings = (
      'inna')
    Heights = (
      1)
  end
  inherited Record1: TTestRecord
    inherited Field2: TTestField
      Value = 2.0
    end
  end
  object Gadget2: TGadget
    Word = 0
    Count = 5
    Buddy = Gadget1
    OnChange = GadgetChange
  end
end
