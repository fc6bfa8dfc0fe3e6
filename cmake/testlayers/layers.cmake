# Two components for the include-order check's fixtures, low built first; low's Model folder is a
# layer above the rest of low.
set(COMPONENTS low low/src/Low/Model high)
set(ROOTS low/src high/src)
