# A component's folder low/core is a layer below the rest of low (listed before it).
set(COMPONENTS low/core low high)
set(ROOTS low/core/include low/core/src low/src high/src)
