# Two components for the include-order check's fixtures: low is built first.
set(COMPONENTS low high)
set(ROOTS low/src high/src)
