object WarmProbeModule: TWarmProbeModule
  object First: TWarmProbeItem
    Shade = wpDeep
    Caption = 'object Fake: TWarmProbeNever'
  end
  object Second: TWarmProbeItem
  end
end
