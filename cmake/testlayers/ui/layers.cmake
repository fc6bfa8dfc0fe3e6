# A UI module's inner layers for the include-order check's fixture: its kit below the rest of app,
# then its features in order (Calls, Chat), each its own layer, and the shell above them.
set(COMPONENTS app/kit app app/src/App/Calls app/src/App/Chat app/src/App/Shell)
set(ROOTS app/kit/src app/src)
