object TestFrame: TTestFrame
  object Inner: TGadget
    Word = 0
    Caption = 'W ramce'
    OnChange = InnerChange
  end
end
